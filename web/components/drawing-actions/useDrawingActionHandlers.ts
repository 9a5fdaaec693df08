import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { ActionFace, ActionHandler, MenuAction } from '../../domain/selection';
import { reportDrawingFailureFor, type DrawingRemovalMode } from '../../feature/drawing-actions';
import { useDrawingsStoreApi, type DrawingRecord } from '../../stores/drawings-store';
import { useOpenDrawingInWindow } from '../drawing-windows';
import { isBulkBusy, startBulkAction, trackBulkAction } from '../kit/bulk/bulkBusy';
import { useOpenDrawingsInTabs } from '../selection/useOpenDrawingsInTabs';
import { confirmRemoveDrawing, heldRemoveDrawings } from './confirmRemoveDrawings';
import { useExportDrawingFromCard } from './useExportDrawingFromCard';
import { useRemoveDrawings } from './useRemoveDrawings';
import { useRestoreDrawings } from './useRestoreDrawings';

export type DrawingHandlers = Partial<Record<MenuAction, ActionHandler>>;

export interface DrawingHandlerOptions {
  /** Select: enter selection mode with this drawing (left out where the view cannot select). */
  readonly onEnterSelection?: (id: string) => void;
  /** Start renaming this drawing in place. */
  readonly onRename?: (id: string) => void;
  /** Tags or colour of one drawing. */
  readonly onEditTagsColor?: (id: string, mode: 'tags' | 'color') => void;
  /** Leave selection: after pin, archive, opening, restoring and removing. */
  readonly onDeleted?: () => void;
  /** The ids the view shows now (bulk removals keep only these); the store's drawings when absent. */
  readonly shownIds?: () => readonly string[];
}

/** The drawing actions as handlers for the context menu and the selection bar, for one drawing or several. */
export function useDrawingActionHandlers({ onEnterSelection, onRename, onEditTagsColor, onDeleted, shownIds }: DrawingHandlerOptions) {
  const { t } = useTranslation();
  const store = useDrawingsStoreApi();
  const remove = useRemoveDrawings();
  const restore = useRestoreDrawings();
  const openInTabs = useOpenDrawingsInTabs();
  const exportFromCard = useExportDrawingFromCard();
  const openInWindow = useOpenDrawingInWindow();

  return useCallback(
    (drawings: readonly DrawingRecord[], face: ActionFace): DrawingHandlers => {
      const ids = drawings.map((d) => d.id);
      const single = drawings.length === 1 ? drawings[0]! : null;
      const leave = () => onDeleted?.();
      const heldIds = () => shownIds?.() ?? [...store.getState().drawingsById.keys()];
      // An action on several drawings shows as running in the selection bar until it ends (the
      // selection ends after it); a second press meanwhile starts nothing.
      const started = <T>(work: () => Promise<T>): Promise<T> | null => (single !== null ? work() : startBulkAction('drawing', work));

      const removal = (mode: DrawingRemovalMode) => () => {
        if (single !== null) {
          void confirmRemoveDrawing(t, mode).then(async (yes) => {
            if (!yes) return;
            try {
              await remove(mode, [single.id]);
            } catch (error) {
              reportDrawingFailureFor(t, 'delete', error);
            }
            leave();
          });
          return;
        }
        if (isBulkBusy('drawing')) return;
        heldRemoveDrawings(t, {
          mode,
          ids,
          shownIds: heldIds,
          run: (left) =>
            trackBulkAction('drawing', async () => {
              await remove(mode, left);
              leave();
            }),
        });
      };

      const handlers: DrawingHandlers = {
        pin: {
          run: () => {
            if (single !== null) {
              const write = store.setDrawingsPinned(ids, !face.isPinned);
              leave();
              write.catch((error: unknown) => reportDrawingFailureFor(t, 'pin', error));
              return;
            }
            started(() => store.setDrawingsPinned(ids, !face.isPinned))
              ?.catch((error: unknown) => reportDrawingFailureFor(t, 'pin', error))
              .finally(leave);
          },
        },
        archive: {
          run: () => {
            if (single !== null) {
              const write = store.setDrawingsArchived(ids, !face.isInSecondState);
              leave();
              write.catch((error: unknown) => reportDrawingFailureFor(t, 'archive', error));
              return;
            }
            started(() => store.setDrawingsArchived(ids, !face.isInSecondState))
              ?.catch((error: unknown) => reportDrawingFailureFor(t, 'archive', error))
              .finally(leave);
          },
        },
        openInTab: {
          run: () => {
            started(() => openInTabs(ids))
              ?.then((result) => {
                if (result === 'opened') leave();
              })
              .catch((error: unknown) => reportDrawingFailureFor(t, 'open', error));
          },
        },
        restore: {
          run: () => {
            started(() => restore(ids))
              ?.then((result) => {
                if (result === 'restored') leave();
              })
              .catch((error: unknown) => reportDrawingFailureFor(t, 'restore', error));
          },
        },
        delete: { run: removal('trash') },
        deleteForever: { run: removal('forever') },
      };
      if (single !== null) {
        if (onEnterSelection) handlers.select = { run: () => onEnterSelection(single.id) };
        if (onRename) handlers.rename = { run: () => onRename(single.id) };
        if (onEditTagsColor) {
          handlers.tags = { run: () => onEditTagsColor(single.id, 'tags') };
          handlers.color = { run: () => onEditTagsColor(single.id, 'color') };
        }
        handlers.openInWindow = { run: () => openInWindow(single.id, single.title || t('drawingPanel.untitled')) };
        handlers.export = { run: () => void exportFromCard(single.id) };
      }
      return handlers;
    },
    [t, store, remove, restore, openInTabs, exportFromCard, onEnterSelection, onRename, onEditTagsColor, onDeleted, shownIds, openInWindow],
  );
}
