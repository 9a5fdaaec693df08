// The in-memory state of a drawing being made (a capture draft) or edited (an editor draft), and
// what a save or a commit of it can end in.

import type { Annotation } from '../annotations';
import type { Drawing } from '../records';

export interface Region {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

export interface DrawingDraft {
  readonly id: string;
  /** Capture: the selected rectangle in frame pixels; editor: 0, 0 and the drawing's size. */
  readonly region: Region;
  /** Sorted by z ascending, stable for equal z; coordinates relative to the region's corner. */
  readonly annotations: readonly Annotation[];
  /** The fill behind a drawing without backdrop. */
  readonly background: string;
  readonly hasBackdrop: boolean;
  readonly deviceId: string;
  readonly createdAt: number;
}

/** The row a draft stands for: a saved drawing, or the preview of one not yet written. */
export type DrawingRowLike = Omit<Drawing, 'title'> & { readonly title: string | null };

export type RowPatch =
  { readonly hasBackdrop: false; readonly background: 'default' } | { readonly hasBackdrop: true } | { readonly background: string };

export interface DrawingDraftDiff {
  readonly added: readonly Annotation[];
  readonly changed: readonly Annotation[];
  readonly restored: readonly Annotation[];
  readonly removed: readonly string[];
  readonly row: RowPatch | null;
}

export type CommitOutcome =
  | { readonly kind: 'skipped' }
  | { readonly kind: 'commit-failed'; readonly error: unknown }
  | { readonly kind: 'post-commit-failed'; readonly row: Drawing; readonly error: unknown }
  | { readonly kind: 'committed'; readonly row: Drawing };

export type NotWritableReason = 'missing' | 'trashed';

/** An editor save refused because the drawing is gone or in the trash; nothing was written. */
export class DrawingNotWritableError extends Error {
  readonly drawingId: string;
  readonly reason: NotWritableReason;

  constructor(drawingId: string, reason: NotWritableReason) {
    super(
      reason === 'missing'
        ? `Drawing ${drawingId} no longer exists: changes were not saved`
        : `Drawing ${drawingId} is in the Trash: changes were not saved`,
    );
    this.name = 'DrawingNotWritableError';
    this.drawingId = drawingId;
    this.reason = reason;
  }
}
