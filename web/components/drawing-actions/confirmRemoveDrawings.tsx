import type { TFunction } from 'i18next';
import type { DrawingRemovalMode } from '../../feature/drawing-actions';
import { confirmRemoval, heldRemoval } from '../selection/removalConfirms';

const SECTION: Readonly<Record<DrawingRemovalMode, string>> = { trash: 'deleteDrawingConfirm', forever: 'deleteDrawingForeverConfirm' };

/** Asks before one drawing goes to the trash or is deleted for good; true when confirmed. */
export function confirmRemoveDrawing(t: TFunction, mode: DrawingRemovalMode): Promise<boolean> {
  return confirmRemoval(t, SECTION[mode], 'confirm-delete-drawing');
}

export interface HeldRemoveOptions {
  readonly mode: DrawingRemovalMode;
  readonly ids: readonly string[];
  /** The ids still shown (or held by the store) when the user confirms. */
  readonly shownIds: () => readonly string[];
  /** Removes the drawings still shown; the dialog stays open with the failure text when it rejects. */
  readonly run: (ids: readonly string[]) => Promise<unknown>;
}

/** The held confirmation for several drawings: only those still shown are removed, in their order. */
export function heldRemoveDrawings(t: TFunction, { mode, ids, shownIds, run }: HeldRemoveOptions): string {
  return heldRemoval(t, SECTION[mode], { ids, shownIds, run });
}
