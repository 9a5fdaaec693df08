import type { TFunction } from 'i18next';
import { stillListed } from '../../domain/selection';
import type { DrawingRemovalMode } from '../../feature/drawing-actions';
import { confirmModal } from '../selection/confirmModal';
import { heldConfirm } from '../selection/heldConfirm';

const SECTION: Readonly<Record<DrawingRemovalMode, string>> = { trash: 'deleteDrawingConfirm', forever: 'deleteDrawingForeverConfirm' };

/** Asks before one drawing goes to the trash or is deleted for good; true when confirmed. */
export function confirmRemoveDrawing(t: TFunction, mode: DrawingRemovalMode): Promise<boolean> {
  const section = SECTION[mode];
  return confirmModal({
    title: t(`${section}.title`),
    children: <p className="confirmBody">{t(`${section}.body`)}</p>,
    labels: { confirm: t(`${section}.confirm`), cancel: t(`${section}.cancel`) },
    confirmProps: { color: 'red', size: 'md', 'data-testid': 'confirm-delete-drawing' },
    cancelProps: { size: 'md', variant: 'default' },
  });
}

export interface HeldRemoveOptions {
  readonly mode: DrawingRemovalMode;
  readonly ids: readonly string[];
  /** The ids still shown (or held by the store) when the user confirms. */
  readonly shownIds: () => readonly string[];
  /** Removes the drawings still shown; the dialog stays open with the failure text when it rejects. */
  readonly run: (ids: readonly string[]) => Promise<unknown>;
}

/** The held confirmation for several drawings: only those still shown are removed, in their order. */
export function heldRemoveDrawings(t: TFunction, { mode, ids, shownIds, run }: HeldRemoveOptions): string {
  const section = SECTION[mode];
  return heldConfirm({
    title: t(`${section}.bulkTitle`, { count: ids.length }),
    body: t(ids.length === 1 ? `${section}.body` : `${section}.bulkBody`),
    confirmLabel: t(`${section}.confirm`),
    cancelLabel: t(`${section}.cancel`),
    failureText: t('places.confirmFailed'),
    onConfirm: async () => {
      const left = stillListed(ids, shownIds());
      if (left.length > 0) await run(left);
    },
  });
}
