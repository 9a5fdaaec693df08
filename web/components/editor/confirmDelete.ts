// The confirmations before a note goes to the trash or is deleted for good.

import { createElement } from 'react';
import type { TFunction } from 'i18next';
import { confirmModal } from '../kit/confirmModal';

export type DeleteKind = 'trash' | 'forever';

/** True when the user confirms; false on cancel or dismissal. */
export function confirmDeleteNote(t: TFunction, kind: DeleteKind): Promise<boolean> {
  const section = kind === 'trash' ? 'deleteConfirm' : 'deleteForeverConfirm';
  return confirmModal({
    title: t(`${section}.title`),
    children: createElement('p', { className: 'confirmBody' }, t(`${section}.body`)),
    labels: { confirm: t(`${section}.confirm`), cancel: t(`${section}.cancel`) },
    confirmProps: { color: 'red', size: 'md', 'data-testid': 'confirm-delete' } as Record<string, unknown>,
    cancelProps: { size: 'md', variant: 'default' },
  });
}
