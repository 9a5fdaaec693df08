import { Alert, Button } from '@mantine/core';
import type { PendingConfirmState } from '../../domain/selection';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';
import { ModalActionRow } from './ModalActionRow';

export interface PendingConfirmButtonsProps {
  readonly state: PendingConfirmState;
  readonly failureText: string;
  readonly cancelLabel: string;
  readonly confirmLabel: string;
  readonly confirmColor: string;
  readonly confirmDisabled?: boolean;
  readonly onCancel: () => void;
  readonly onConfirm: () => void;
}

/** The failure text (after a failed try), then cancel and a confirm button that shows the running action. */
export function PendingConfirmButtons({
  state,
  failureText,
  cancelLabel,
  confirmLabel,
  confirmColor,
  confirmDisabled = false,
  onCancel,
  onConfirm,
}: PendingConfirmButtonsProps) {
  return (
    <>
      {state.failed && (
        <Alert color="red" role="alert" mt="sm" data-pending-confirm-error="">
          {failureText}
        </Alert>
      )}
      <ModalActionRow
        cancel={
          <Button variant="subtle" color="gray" disabled={state.pending} onClick={onCancel} {...CONFIRM_CANCEL_PROPS}>
            {cancelLabel}
          </Button>
        }
      >
        <Button color={confirmColor} loading={state.pending} disabled={confirmDisabled} onClick={onConfirm} data-pending-confirm="">
          {confirmLabel}
        </Button>
      </ModalActionRow>
    </>
  );
}
