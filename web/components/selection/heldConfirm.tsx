import { modals } from '@mantine/modals';
import type { WriteProgress } from '../../domain/db/writeProgress';
import { useEffect } from 'react';
import { PendingConfirmButtons } from './PendingConfirmButtons';
import { usePendingConfirm } from './usePendingConfirm';

export interface HeldConfirmOptions {
  readonly title: string;
  readonly body: string;
  readonly confirmLabel: string;
  readonly cancelLabel: string;
  readonly failureText: string;
  /** The action; a write that says through `progress` when it has committed closes the dialog then. */
  readonly onConfirm: (progress: WriteProgress) => Promise<unknown>;
}

let heldSeq = 0;

function HeldConfirmBody({ modalId, options }: { readonly modalId: string; readonly options: HeldConfirmOptions }) {
  const confirm = usePendingConfirm();
  // While the action runs the dialog refuses Escape, outside clicks and its close button.
  useEffect(() => {
    const open = !confirm.pending;
    modals.updateModal({ modalId, closeOnEscape: open, closeOnClickOutside: open, withCloseButton: open });
  }, [modalId, confirm.pending]);
  return (
    <>
      <p className="confirmBody">{options.body}</p>
      <PendingConfirmButtons
        state={confirm}
        failureText={options.failureText}
        cancelLabel={options.cancelLabel}
        confirmLabel={options.confirmLabel}
        confirmColor="red"
        onCancel={() => {
          if (!confirm.pending) modals.close(modalId);
        }}
        onConfirm={() => confirm.run(options.onConfirm, () => modals.close(modalId))}
      />
    </>
  );
}

/** A confirmation that stays open, with a loading confirm button, while its action runs; closes once it has succeeded (or its write has committed). */
export function heldConfirm(options: HeldConfirmOptions): string {
  heldSeq += 1;
  const modalId = `held-confirm-${heldSeq}`;
  modals.open({
    modalId,
    title: options.title,
    children: <HeldConfirmBody modalId={modalId} options={options} />,
  });
  return modalId;
}
