// The state of a confirmation whose action runs while the dialog stays open: idle, pending while
// the confirmed operation runs, failed after it failed (the dialog then offers another try).

export interface PendingConfirmState {
  readonly pending: boolean;
  readonly failed: boolean;
}

export type PendingConfirmEvent = 'start' | 'succeed' | 'fail' | 'reset';

export const PENDING_CONFIRM_IDLE: PendingConfirmState = { pending: false, failed: false };

/** A start while pending and a reset while pending change nothing. */
export function pendingConfirmStep(state: PendingConfirmState, event: PendingConfirmEvent): PendingConfirmState {
  switch (event) {
    case 'start':
      return state.pending ? state : { pending: true, failed: false };
    case 'succeed':
      return { pending: false, failed: false };
    case 'fail':
      return { pending: false, failed: true };
    case 'reset':
      return state.pending ? state : { ...state, failed: false };
  }
}

/** Whether a dialog in this state may be dismissed (Escape, outside click, close or cancel button). */
export function canDismiss(state: PendingConfirmState): boolean {
  return !state.pending;
}
