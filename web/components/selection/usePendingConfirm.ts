import { useCallback, useEffect, useRef, useState } from 'react';
import { pendingConfirmStep, PENDING_CONFIRM_IDLE, type PendingConfirmEvent, type PendingConfirmState } from '../../domain/selection';

export interface PendingConfirm extends PendingConfirmState {
  /** Runs the operation unless one is running; `onSuccess` follows a success. */
  run(operation: () => Promise<unknown>, onSuccess: () => void): void;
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
    (operation: () => Promise<unknown>, onSuccess: () => void) => {
      if (stateRef.current.pending) return;
      step('start');
      operation().then(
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
