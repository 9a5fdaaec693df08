// What an editor save must write: the draft compared with the saved state it was made from.

import { isHaloOn, type Annotation, type AnnotationGeometry, type AnnotationStyle } from '../annotations';
import type { Drawing } from '../records';
import type { DrawingDraft, DrawingDraftDiff, RowPatch } from './types';
import { isAnnotationVisible } from './visibility';

export interface AnnotationFieldsPatch {
  geometry?: AnnotationGeometry;
  style?: AnnotationStyle;
  text?: string | null;
  z?: number;
}

function sameGeometry(a: AnnotationGeometry, b: AnnotationGeometry): boolean {
  switch (a.kind) {
    case 'rect':
    case 'ellipse':
      return b.kind === a.kind && a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;
    case 'line':
    case 'arrow':
      return b.kind === a.kind && a.x1 === b.x1 && a.y1 === b.y1 && a.x2 === b.x2 && a.y2 === b.y2;
    case 'text':
      return b.kind === 'text' && a.x === b.x && a.y === b.y;
    case 'freehand':
      return (
        b.kind === 'freehand' &&
        a.points.length === b.points.length &&
        a.points.every(([x, y], i) => {
          const other = b.points[i];
          return other !== undefined && other[0] === x && other[1] === y;
        })
      );
  }
}

/** `fill` is carried as stored, so it is compared by its JSON form. */
function sameFill(a: unknown, b: unknown): boolean {
  return a === b || JSON.stringify(a) === JSON.stringify(b);
}

function sameStyle(a: AnnotationStyle, b: AnnotationStyle): boolean {
  return (
    a.colorToken === b.colorToken &&
    a.strokeWidth === b.strokeWidth &&
    a.fontSize === b.fontSize &&
    sameFill(a.fill, b.fill) &&
    isHaloOn(a) === isHaloOn(b)
  );
}

/** The fields among geometry, style, text and z in which `next` differs from `base`; null when none. */
export function annotationPatch(next: Annotation, base: Annotation): AnnotationFieldsPatch | null {
  const patch: AnnotationFieldsPatch = {};
  if (!sameGeometry(next.geometry, base.geometry)) patch.geometry = next.geometry;
  if (!sameStyle(next.style, base.style)) patch.style = next.style;
  if (next.text !== base.text) patch.text = next.text;
  if (next.z !== base.z) patch.z = next.z;
  return Object.keys(patch).length === 0 ? null : patch;
}

export interface DiffOptions {
  /** Whether the backdrop file is on disk; a backdrop put back without its file is not saved. */
  readonly backdropFilePresent?: boolean;
}

type BaseRow = Pick<Drawing, 'width' | 'height' | 'hasBackdrop' | 'background'>;

function rowPatch(draft: DrawingDraft, baseRow: BaseRow, options: DiffOptions): RowPatch | null {
  if (baseRow.hasBackdrop && !draft.hasBackdrop) return { hasBackdrop: false, background: 'default' };
  if (!baseRow.hasBackdrop && draft.hasBackdrop) return options.backdropFilePresent === true ? { hasBackdrop: true } : null;
  return draft.background !== baseRow.background ? { background: draft.background } : null;
}

export function diffDrawingDraft(
  draft: DrawingDraft,
  baseline: readonly Annotation[],
  baseRow: BaseRow,
  options: DiffOptions = {},
): DrawingDraftDiff {
  const { width: w, height: h } = baseRow;
  const byId = new Map(baseline.map((a) => [a.id, a]));
  const added: Annotation[] = [];
  const changed: Annotation[] = [];
  const restored: Annotation[] = [];
  const removed: string[] = [];
  const inDraft = new Set<string>();
  for (const a of draft.annotations) {
    inDraft.add(a.id);
    const base = byId.get(a.id);
    const visible = isAnnotationVisible(a, w, h);
    if (base === undefined) {
      if (visible) added.push(a);
    } else if (base.isDeleted) {
      if (visible) restored.push(a);
    } else if (annotationPatch(a, base) !== null) {
      if (visible) changed.push(a);
      else removed.push(a.id);
    }
  }
  for (const base of baseline) {
    if (!base.isDeleted && !inDraft.has(base.id)) removed.push(base.id);
  }
  return { added, changed, restored, removed, row: rowPatch(draft, baseRow, options) };
}

export function isDiffEmpty(diff: DrawingDraftDiff): boolean {
  return (
    diff.added.length === 0 && diff.changed.length === 0 && diff.restored.length === 0 && diff.removed.length === 0 && diff.row === null
  );
}

/** The editor's dirty flag: whether a save would write anything. */
export function hasDraftChanges(
  draft: DrawingDraft,
  baseline: readonly Annotation[],
  baseRow: BaseRow,
  options: DiffOptions = {},
): boolean {
  return !isDiffEmpty(diffDrawingDraft(draft, baseline, baseRow, options));
}

/** New annotations that lie wholly outside the drawing (not visible, not live in the baseline). */
export function clippedNewAnnotations(draft: DrawingDraft, baseline: readonly Annotation[], w: number, h: number): Annotation[] {
  const live = new Set(baseline.filter((a) => !a.isDeleted).map((a) => a.id));
  return draft.annotations.filter((a) => !live.has(a.id) && !isAnnotationVisible(a, w, h));
}

export function dropClippedNewAnnotations(draft: DrawingDraft, baseline: readonly Annotation[], w: number, h: number): DrawingDraft {
  const clipped = new Set(clippedNewAnnotations(draft, baseline, w, h).map((a) => a.id));
  return clipped.size === 0 ? draft : { ...draft, annotations: draft.annotations.filter((a) => !clipped.has(a.id)) };
}
