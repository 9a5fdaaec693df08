import { modals } from '@mantine/modals';
import type { OpenConfirmModal } from '@mantine/modals';
import type { ReactNode } from 'react';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';

export interface ConfirmModalOptions {
  readonly title: string;
  readonly children: ReactNode;
  readonly labels: { readonly confirm: string; readonly cancel: string };
  readonly confirmProps?: OpenConfirmModal['confirmProps'];
  readonly cancelProps?: OpenConfirmModal['cancelProps'];
}

/**
 * True on confirm; false on cancel or any other close; settles once. The dialog opens with the
 * focus on the cancel button (`CONFIRM_CANCEL_PROPS`).
 */
export function confirmModal({ title, children, labels, confirmProps, cancelProps }: ConfirmModalOptions): Promise<boolean> {
  return new Promise((resolve) => {
    let answered = false;
    const answer = (value: boolean) => {
      if (answered) return;
      answered = true;
      resolve(value);
    };
    modals.openConfirmModal({
      title,
      children,
      labels: { confirm: labels.confirm, cancel: labels.cancel },
      confirmProps,
      cancelProps: { ...cancelProps, ...CONFIRM_CANCEL_PROPS } as OpenConfirmModal['cancelProps'],
      onConfirm: () => answer(true),
      onCancel: () => answer(false),
      onClose: () => answer(false),
    });
  });
}
