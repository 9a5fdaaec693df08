// Operations on a drawing draft. Each answers a new draft and leaves the given one as it was.

import { translateGeometry, type Annotation, type AnnotationGeometry, type AnnotationStyle, type AnnotationInput } from '../annotations';
import type { Drawing } from '../records';
import type { DrawingDraft, DrawingRowLike, Region } from './types';

/** Sorted by z ascending; equal z keep their order. */
function sortByZ<A extends { readonly z: number }>(annotations: readonly A[]): A[] {
  return [...annotations].sort((a, b) => a.z - b.z);
}

export interface NewCaptureDraftInput {
  readonly id?: string;
  readonly region: Region;
  readonly background?: string;
  readonly deviceId: string;
  readonly now?: number;
}

export function newCaptureDraft(input: NewCaptureDraftInput): DrawingDraft {
  return {
    id: input.id ?? crypto.randomUUID(),
    region: { ...input.region },
    annotations: [],
    background: input.background ?? 'default',
    hasBackdrop: true,
    deviceId: input.deviceId,
    createdAt: input.now ?? Date.now(),
  };
}

export function addDraftAnnotation(draft: DrawingDraft, id: string, input: AnnotationInput, now: number = Date.now()): DrawingDraft {
  const record: Annotation = {
    id,
    drawingId: draft.id,
    type: input.geometry.kind,
    geometry: input.geometry,
    style: input.style,
    text: input.text ?? null,
    z: input.z,
    createdAt: now,
    updatedAt: now,
    deviceId: draft.deviceId,
    localSeq: 0,
    isDeleted: false,
  };
  return { ...draft, annotations: sortByZ([...draft.annotations, record]) };
}

export interface DraftAnnotationPatch {
  readonly geometry?: AnnotationGeometry | null;
  readonly style?: AnnotationStyle | null;
  /** Any given value replaces the text, null included. */
  readonly text?: string | null;
  readonly z?: number | null;
}

export function updateDraftAnnotation(
  draft: DrawingDraft,
  id: string,
  patch: DraftAnnotationPatch,
  now: number = Date.now(),
): DrawingDraft {
  const index = draft.annotations.findIndex((a) => a.id === id);
  const current = draft.annotations[index];
  if (current === undefined) return draft;
  const geometry = patch.geometry ?? current.geometry;
  const next: Annotation = {
    ...current,
    type: geometry.kind,
    geometry,
    style: patch.style ?? current.style,
    text: 'text' in patch && patch.text !== undefined ? patch.text : current.text,
    z: patch.z ?? current.z,
    updatedAt: now,
  };
  const annotations = [...draft.annotations];
  annotations[index] = next;
  return { ...draft, annotations: patch.z !== undefined && patch.z !== null ? sortByZ(annotations) : annotations };
}

export function removeDraftAnnotation(draft: DrawingDraft, id: string): DrawingDraft {
  const annotations = draft.annotations.filter((a) => a.id !== id);
  return annotations.length === draft.annotations.length ? draft : { ...draft, annotations };
}

export function setDraftBackdrop(draft: DrawingDraft, hasBackdrop: boolean): DrawingDraft {
  return draft.hasBackdrop === hasBackdrop ? draft : { ...draft, hasBackdrop };
}

/** A new region; every annotation moves the other way so that it stays where it was on the frame. */
export function moveDraftRegion(draft: DrawingDraft, region: Region): DrawingDraft {
  const dx = draft.region.x - region.x;
  const dy = draft.region.y - region.y;
  if (dx === 0 && dy === 0) return { ...draft, region: { ...region } };
  return {
    ...draft,
    region: { ...region },
    annotations: draft.annotations.map((a) => ({ ...a, geometry: translateGeometry(a.geometry, dx, dy) })),
  };
}

/** The row a commit of this capture draft would create. */
export function draftRowPreview(draft: DrawingDraft): DrawingRowLike {
  return {
    id: draft.id,
    title: null,
    hasBackdrop: draft.hasBackdrop,
    background: draft.background,
    color: 'default',
    origin: 'capture',
    width: Math.round(draft.region.width),
    height: Math.round(draft.region.height),
    scaleJson: null,
    noteId: null,
    isPinned: false,
    isArchived: false,
    isDeleted: false,
    createdAt: draft.createdAt,
    updatedAt: draft.createdAt,
    deletedAt: null,
    deviceId: draft.deviceId,
    localSeq: 0,
    isConflictCopy: false,
    conflictOfDrawingId: null,
    position: 0,
  };
}

/** The editor draft of a saved drawing: its live annotations by z, its background, backdrop flag and creation time. */
export function editorDraftFromSaved(
  row: Pick<Drawing, 'id' | 'width' | 'height' | 'background' | 'hasBackdrop' | 'createdAt'>,
  annotations: readonly Annotation[],
  deviceId: string,
): DrawingDraft {
  return {
    id: row.id,
    region: { x: 0, y: 0, width: row.width, height: row.height },
    annotations: sortByZ(annotations.filter((a) => !a.isDeleted)),
    background: row.background,
    hasBackdrop: row.hasBackdrop,
    deviceId,
    createdAt: row.createdAt,
  };
}
