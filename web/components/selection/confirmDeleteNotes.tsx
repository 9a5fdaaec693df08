import type { TFunction } from 'i18next';
import type { WriteProgress } from '../../domain/db/writeProgress';
import { confirmRemoval, heldRemoval } from './removalConfirms';

/** To the trash, or deleted for good. */
export type DeleteNotesKind = 'trash' | 'forever';

const SECTION: Record<DeleteNotesKind, string> = { trash: 'deleteConfirm', forever: 'deleteForeverConfirm' };

/** Asks before one note goes to the trash or is deleted for good; true when confirmed. */
export function confirmDeleteNotes(t: TFunction, kind: DeleteNotesKind): Promise<boolean> {
  return confirmRemoval(t, SECTION[kind], 'confirm-delete');
}

export interface HeldDeleteOptions {
  readonly kind: DeleteNotesKind;
  readonly ids: readonly string[];
  /** The ids the list shows at the moment of confirming. */
  readonly listedIds: () => readonly string[];
  /** Deletes the notes still listed; the dialog closes once the write has committed (said through `progress`). */
  readonly run: (ids: readonly string[], progress: WriteProgress) => Promise<unknown>;
}

/** The held confirmation of deleting several notes: only the notes still listed are deleted. */
export function heldDeleteNotes(t: TFunction, { kind, ids, listedIds, run }: HeldDeleteOptions): string {
  return heldRemoval(t, SECTION[kind], { ids, shownIds: listedIds, run });
}
