import { useCallback, useEffect, useRef, useState } from 'react';
import { untilCommitted, type WriteProgress } from '../../domain/db/writeProgress';
import { pendingConfirmStep, PENDING_CONFIRM_IDLE, type PendingConfirmEvent, type PendingConfirmState } from '../../domain/selection';

export interface PendingConfirm extends PendingConfirmState {
  /**
   * Runs the operation unless one is running; `onSuccess` follows its success, as soon as its write
   * has committed when it says so through `progress` (what it does after, such as reading the
   * lists again, goes on without holding the confirmation open).
   */
  run(operation: (progress: WriteProgress) => Promise<unknown>, onSuccess: () => void): void;
  /** Clears the failure unless an operation is running. */
  reset(): void;
}

/** The state of a confirmation that stays open while its action runs, and shows a failure to retry. */
export function usePendingConfirm(): PendingConfirm {
  const [state, setState] = useState<PendingConfirmState>(PENDING_CONFIRM_IDLE);
  const stateRef = useRef(state);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const step = useCallback((event: PendingConfirmEvent) => {
    if (!mounted.current) return;
    stateRef.current = pendingConfirmStep(stateRef.current, event);
    setState(stateRef.current);
  }, []);

  const run = useCallback(
    (operation: (progress: WriteProgress) => Promise<unknown>, onSuccess: () => void) => {
      if (stateRef.current.pending) return;
      step('start');
      untilCommitted(operation).then(
        () => {
          step('succeed');
          if (mounted.current) onSuccess();
        },
        (err: unknown) => {
          console.error('[pendingConfirm] the confirmed operation failed', err);
          step('fail');
        },
      );
    },
    [step],
  );
  const reset = useCallback(() => step('reset'), [step]);
  return { ...state, run, reset };
}
