import type { TFunction } from 'i18next';
import { stillListed } from '../../domain/selection';
import { confirmModal } from './confirmModal';
import { heldConfirm } from './heldConfirm';

/** To the trash, or deleted for good. */
export type DeleteNotesKind = 'trash' | 'forever';

const SECTION: Record<DeleteNotesKind, string> = { trash: 'deleteConfirm', forever: 'deleteForeverConfirm' };

/** Asks before one note goes to the trash or is deleted for good; true when confirmed. */
export function confirmDeleteNotes(t: TFunction, kind: DeleteNotesKind): Promise<boolean> {
  const section = SECTION[kind];
  return confirmModal({
    title: t(`${section}.title`),
    children: <p className="confirmBody">{t(`${section}.body`)}</p>,
    labels: { confirm: t(`${section}.confirm`), cancel: t(`${section}.cancel`) },
    confirmProps: { color: 'red', size: 'md', 'data-testid': 'confirm-delete' },
    cancelProps: { size: 'md', variant: 'default' },
  });
}

export interface HeldDeleteOptions {
  readonly kind: DeleteNotesKind;
  readonly ids: readonly string[];
  /** The ids the list shows at the moment of confirming. */
  readonly listedIds: () => readonly string[];
  /** Deletes the notes still listed; the dialog stays open with the failure text when it rejects. */
  readonly run: (ids: readonly string[]) => Promise<unknown>;
}

/**
 * The held confirmation of deleting several notes. On confirm only the notes still listed are
 * deleted (others may have gone meanwhile); when none is left nothing happens.
 */
export function heldDeleteNotes(t: TFunction, { kind, ids, listedIds, run }: HeldDeleteOptions): string {
  const section = SECTION[kind];
  return heldConfirm({
    title: t(`${section}.bulkTitle`, { count: ids.length }),
    body: t(ids.length === 1 ? `${section}.body` : `${section}.bulkBody`),
    confirmLabel: t(`${section}.confirm`),
    cancelLabel: t(`${section}.cancel`),
    failureText: t('places.confirmFailed'),
    onConfirm: async () => {
      const left = stillListed(ids, listedIds());
      if (left.length > 0) await run(left);
    },
  });
}
