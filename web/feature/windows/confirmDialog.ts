// A yes/no question in the page's modal manager.

import { modals } from '@mantine/modals';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme/dialogs';

export interface ConfirmQuestion {
  readonly title: string;
  readonly body: string;
  readonly confirm: string;
  readonly cancel: string;
}

/** True on confirm; false on cancel or when the dialog is dismissed. */
export function askConfirmation(question: ConfirmQuestion): Promise<boolean> {
  return new Promise((resolve) => {
    let answered = false;
    const answer = (value: boolean) => {
      if (answered) return;
      answered = true;
      resolve(value);
    };
    modals.openConfirmModal({
      title: question.title,
      // User-facing text only, rendered as React text.
      children: question.body,
      labels: { confirm: question.confirm, cancel: question.cancel },
      // Enter pressed at once never confirms.
      cancelProps: { ...CONFIRM_CANCEL_PROPS } as Record<string, unknown>,
      onConfirm: () => answer(true),
      onCancel: () => answer(false),
      onClose: () => answer(false),
    });
  });
}
