// How a mounted drawing panel lets go of its unsaved state: handed to another window, parked in its
// draft file, or discarded. A panel is released at most once; later requests follow the policy.

export type DrawingReleaseKind = 'handoff' | 'park' | 'discard-owned' | 'discard-any';

export type DrawingPanelMode = 'view' | 'edit';

/** What the panel held when it was released. `undoLost`: its undo stack had something to undo. */
export interface DrawingReleaseNote {
  readonly dirty: boolean;
  readonly mode: DrawingPanelMode;
  readonly undoLost: boolean;
}

/** Why a draft-file write did not happen, or that it did. */
export type DraftWriteAnswer = 'written' | 'released' | 'clean' | 'no-file-layer' | 'failed';

export type DrawingReleaseOutcome = 'released' | 'clean' | 'no-file-layer' | 'failed';

export type DrawingUnsaveableReason = 'missing' | 'trashed';

export type DrawingSaveAnswer =
  { readonly kind: 'saved' } | { readonly kind: 'failed' } | { readonly kind: 'skipped'; readonly reason: DrawingUnsaveableReason };

/** What a mounted panel offers the page's save registry under its drawing id. */
export interface DrawingSaveEntry {
  unsaveableReason(): DrawingUnsaveableReason | null;
  save(): Promise<DrawingSaveAnswer>;
  /** Throws `DrawingReleaseRefusedError` when the unsaved state could not be kept. */
  release(kind: DrawingReleaseKind): Promise<DrawingReleaseNote>;
}

export class DrawingReleaseRefusedError extends Error {
  readonly kind: DrawingReleaseKind;
  readonly drawingId: string;
  readonly outcome: DrawingReleaseOutcome;

  constructor(kind: DrawingReleaseKind, drawingId: string, outcome: DrawingReleaseOutcome) {
    super(
      `[drawing-panel] ${kind} of ${JSON.stringify(drawingId)} aborted: the dirty buffer was not written to its draft file (${outcome})`,
    );
    this.name = 'DrawingReleaseRefusedError';
    this.kind = kind;
    this.drawingId = drawingId;
    this.outcome = outcome;
  }
}

export function isDrawingReleaseRefused(error: unknown): error is DrawingReleaseRefusedError {
  return error instanceof DrawingReleaseRefusedError;
}

/** Refusals worth a log line: a page without a file layer (the browser build) refuses silently. */
export function shouldLogReleaseRefusal(error: DrawingReleaseRefusedError): boolean {
  return error.outcome !== 'no-file-layer';
}

export type ReleasePolicyAnswer = 'no-op' | 'refuse-if-dirty';

/** A release that reaches a panel already released as `releasedAs`. */
export function releasePolicy(kind: DrawingReleaseKind, releasedAs: DrawingReleaseKind): ReleasePolicyAnswer {
  if (kind === 'handoff') return releasedAs === 'handoff' || releasedAs === 'park' ? 'no-op' : 'refuse-if-dirty';
  if (kind === 'park') return releasedAs === 'park' ? 'no-op' : 'refuse-if-dirty';
  return 'no-op';
}
