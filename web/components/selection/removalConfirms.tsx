import type { TFunction } from 'i18next';
import type { WriteProgress } from '../../domain/db/writeProgress';
import { stillListed } from '../../domain/selection';
import { confirmModal } from '../kit/confirmModal';
import { heldConfirm } from './heldConfirm';

/**
 * Asks before one entity goes to the trash or is deleted for good, with the texts of a
 * confirmation section (title, body, confirm, cancel); true when confirmed.
 */
export function confirmRemoval(t: TFunction, section: string, testId: string): Promise<boolean> {
  return confirmModal({
    title: t(`${section}.title`),
    children: <p className="confirmBody">{t(`${section}.body`)}</p>,
    labels: { confirm: t(`${section}.confirm`), cancel: t(`${section}.cancel`) },
    confirmProps: { color: 'red', size: 'md', 'data-testid': testId },
    cancelProps: { size: 'md', variant: 'default' },
  });
}

export interface HeldRemovalOptions {
  readonly ids: readonly string[];
  /** The ids still shown at the moment of confirming. */
  readonly shownIds: () => readonly string[];
  /**
   * Removes the entities still shown; the dialog stays open with the failure text when it rejects
   * before the write has committed, and closes once it has (said through `progress`) or has ended.
   */
  readonly run: (ids: readonly string[], progress: WriteProgress) => Promise<unknown>;
}

/**
 * The held confirmation of removing several entities. On confirm only those still shown are
 * removed, in their order (others may have gone meanwhile); when none is left nothing happens.
 */
export function heldRemoval(t: TFunction, section: string, { ids, shownIds, run }: HeldRemovalOptions): string {
  return heldConfirm({
    title: t(`${section}.bulkTitle`, { count: ids.length }),
    body: t(ids.length === 1 ? `${section}.body` : `${section}.bulkBody`),
    confirmLabel: t(`${section}.confirm`),
    cancelLabel: t(`${section}.cancel`),
    failureText: t('places.confirmFailed'),
    onConfirm: async (progress) => {
      const left = stillListed(ids, shownIds());
      if (left.length > 0) await run(left, progress);
    },
  });
}
