import type { TFunction } from 'i18next';
import { stillListed } from '../../domain/selection';
import { confirmModal } from '../kit/confirmModal';
import { heldConfirm } from './heldConfirm';

/** The red question before one task is deleted for good; true when confirmed. */
export function confirmDeleteTaskForever(t: TFunction): Promise<boolean> {
  return confirmModal({
    title: t('tasks.deleteForeverTitle'),
    children: <p className="confirmBody">{t('tasks.deleteForeverBody')}</p>,
    labels: { confirm: t('actions.deleteForever'), cancel: t('tasks.cancel') },
    confirmProps: { color: 'red', size: 'md', 'data-testid': 'confirm-delete' },
    cancelProps: { size: 'md', variant: 'default' },
  });
}

/**
 * The held confirmation of deleting several tasks for good: only those still listed when the user
 * confirms are purged; it stays open with the failure text when the purge fails.
 */
export function heldDeleteTasksForever(
  t: TFunction,
  ids: readonly string[],
  listedIds: () => readonly string[],
  run: (ids: readonly string[]) => Promise<unknown>,
): string {
  return heldConfirm({
    title: t('tasks.deleteForeverTitle'),
    body: t('tasks.deleteForeverBody'),
    confirmLabel: t('actions.deleteForever'),
    cancelLabel: t('tasks.cancel'),
    failureText: t('places.confirmFailed'),
    onConfirm: async () => {
      const left = stillListed(ids, listedIds());
      if (left.length > 0) await run(left);
    },
  });
}
