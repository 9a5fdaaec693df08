// Whether a drawing that opens takes up its draft file: not when the drawing is in the trash, and
// not when the saved state has changed since the draft was made (told by the fingerprint, or for
// files of the first version by the time of the last annotation save).

import type { SqlStatements } from '../../../platform/adapter/types';
import type { Annotation } from '../annotations';
import { editorDraftFromSaved } from '../drafts/draftOps';
import type { DrawingDraft } from '../drafts/types';
import type { Drawing } from '../records';
import { drawingFingerprint } from './fingerprint';
import type { ParsedDraftFile } from './format';

type DraftRow = Pick<Drawing, 'id' | 'width' | 'height' | 'background' | 'hasBackdrop' | 'createdAt' | 'isDeleted'>;

/** The editor draft a picked-up file stands for: the saved row with the file's annotations and backdrop flag. */
export function draftFromFile(row: DraftRow, file: ParsedDraftFile, deviceId: string): DrawingDraft {
  return { ...editorDraftFromSaved(row, file.annotations, deviceId), hasBackdrop: file.hasBackdrop };
}

/** The newest `updated_at` among the drawing's annotation rows, tombstones included; null when there is none. */
export async function lastAnnotationSaveAt(adapter: SqlStatements, id: string): Promise<number | null> {
  const rows = await adapter.select('SELECT MAX(updated_at) AS max_updated_at FROM drawing_annotations WHERE drawing_id = ?', [id]);
  const value = rows[0]?.['max_updated_at'];
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export interface DraftOnDisk {
  readonly draft: ParsedDraftFile;
  /** Only read for files of the first version. */
  readonly lastContentSaveAt: number | null;
}

export interface SavedState {
  readonly row: DraftRow;
  readonly annotations: readonly Annotation[];
}

export type DraftPickup =
  { readonly kind: 'none' } | { readonly kind: 'pickup'; readonly draft: ParsedDraftFile; readonly notify: boolean };

function isStale(onDisk: DraftOnDisk, current: SavedState): boolean {
  const { base, savedAt } = onDisk.draft;
  if (base.rule === 'content') return base.fingerprint !== drawingFingerprint(current.row, current.annotations);
  return onDisk.lastContentSaveAt !== null && savedAt <= onDisk.lastContentSaveAt;
}

export function decideDraftPickup(input: {
  readonly onDisk: DraftOnDisk | null;
  readonly current: SavedState;
  readonly intent: 'open' | 'handoff';
}): DraftPickup {
  const { onDisk, current, intent } = input;
  if (onDisk === null || current.row.isDeleted || isStale(onDisk, current)) return { kind: 'none' };
  return { kind: 'pickup', draft: onDisk.draft, notify: intent === 'open' };
}

/** At a restore from the trash: the draft when it was made from the state being restored, else null. */
export function draftPickupForRestore(input: {
  readonly onDisk: DraftOnDisk | null;
  readonly row: DraftRow;
  readonly restoreSet: readonly Annotation[];
}): ParsedDraftFile | null {
  const current = { row: { ...input.row, isDeleted: false }, annotations: input.restoreSet.map((a) => ({ ...a, isDeleted: false })) };
  const decision = decideDraftPickup({ onDisk: input.onDisk, current, intent: 'open' });
  return decision.kind === 'pickup' ? decision.draft : null;
}
