import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { ActionFace, ActionHandler, MenuAction } from '../../domain/selection';
import { moveNeighbours } from '../../domain/ordering';
import { useNotesStoreApi, type ListedNote } from '../../stores/notes-store';
import { reportFailure } from '../../platform/notifications';
import { flushSync } from 'react-dom';
import { isBulkBusy, startBulkAction, trackBulkAction } from '../kit/bulk/bulkBusy';
import { closeNotesInWorkspace } from './closeNotesInWorkspace';
import { confirmDeleteNotes, heldDeleteNotes, type DeleteNotesKind } from './confirmDeleteNotes';
import { useOpenInNewPanels } from './useOpenInNewPanels';
import { useOpenInTabs } from './useOpenInTabs';
import { useOpenInWindows } from './useOpenInWindows';

export type NoteHandlers = Partial<Record<MenuAction, ActionHandler>>;

export interface NoteHandlerOptions {
  /** Select: enter selection mode with the one note (left out when selection is not possible). */
  readonly onEnterSelection?: (id: string) => void;
  /** The pinned block's order when it is sortable, for moving a note up or down. */
  readonly pinnedOrder?: readonly string[] | null;
  /** Tags or colour of one note. */
  readonly onEditTagsColor?: (id: string, mode: 'tags' | 'color') => void;
  /** After a bulk action has run (or failed): the selection ends. */
  readonly onBulkDone?: () => void;
}

/**
 * The note actions as handlers for a menu or the bulk bar, for one note or several. Actions on
 * several notes log their failures as "[notes] bulk action failed" and end the selection either way.
 */
export function useNoteActionHandlers({ onEnterSelection, pinnedOrder, onEditTagsColor, onBulkDone }: NoteHandlerOptions) {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const openInTabs = useOpenInTabs();
  const openInWindows = useOpenInWindows();
  const openInNewPanels = useOpenInNewPanels();

  return useCallback(
    (notes: readonly ListedNote[], face: ActionFace): NoteHandlers => {
      const ids = notes.map((n) => n.id);
      const single = notes.length === 1 ? notes[0]! : null;
      // An action on several notes shows as running in the selection bar until it ends; a second
      // press meanwhile starts nothing.
      const bulk = (work: () => Promise<unknown>) => {
        if (single !== null) {
          work()
            .catch((err: unknown) => console.error('[notes] bulk action failed', err))
            .finally(() => onBulkDone?.());
          return;
        }
        // The selection ends (and its bar goes) in the same commit as the work, before the busy
        // mark clears: never a frame of the bar without it.
        const ended = startBulkAction('note', () => work().finally(() => flushSync(() => onBulkDone?.())));
        ended?.catch((err: unknown) => console.error('[notes] bulk action failed', err));
      };
      const listedIds = () => store.getState().notes.map((n) => n.id);
      const closeAfterDelete = (gone: readonly string[]) =>
        closeNotesInWorkspace(store, gone).catch((err: unknown) =>
          reportFailure(t, '[notes] failed to close the deleted notes', 'editor.closeTabsFailedTitle', err),
        );
      const deleteNotes = (kind: DeleteNotesKind) => () => {
        if (single !== null) {
          void confirmDeleteNotes(t, kind).then(async (yes) => {
            if (!yes) return;
            try {
              if (kind === 'trash') await store.softDelete(single.id);
              else await store.permanentlyDelete(single.id);
            } catch (err) {
              if (kind === 'trash') reportFailure(t, '[notes] failed to move the note to the trash', 'editor.trashFailedTitle', err);
              else reportFailure(t, '[notes] failed to delete the note permanently', 'editor.deleteForeverFailedTitle', err);
              return;
            }
            await closeAfterDelete([single.id]);
          });
          return;
        }
        if (isBulkBusy('note')) return;
        heldDeleteNotes(t, {
          kind,
          ids,
          listedIds,
          run: (left, progress) =>
            trackBulkAction('note', async () => {
              if (kind === 'trash') await store.softDeleteNotes(left, progress);
              else await store.permanentlyDeleteNotes(left, progress);
              flushSync(() => onBulkDone?.());
              await closeAfterDelete(left);
            }),
        });
      };
      const opening = (open: (items: readonly ListedNote[]) => Promise<unknown>, tag: string) => () =>
        bulk(() =>
          open(notes).catch((err: unknown) => {
            console.error(tag, err);
          }),
        );
      const move = (direction: 'up' | 'down'): ActionHandler | undefined => {
        if (single === null || !pinnedOrder) return undefined;
        const neighbours = moveNeighbours(pinnedOrder, single.id, direction);
        return {
          disabled: neighbours === null,
          run: () => {
            if (neighbours === null) return;
            store
              .reorderNote(single.id, neighbours.beforeId, neighbours.afterId)
              .catch((err: unknown) => console.error('[notes] failed to move the pinned note', err));
          },
        };
      };

      const handlers: NoteHandlers = {
        pin: {
          run: () =>
            bulk(() => (single !== null ? store.setPinned(single.id, !single.isPinned) : store.setNotesPinned(ids, !face.isPinned))),
        },
        archive: {
          run: () =>
            bulk(() =>
              single !== null ? store.setArchived(single.id, !single.isArchived) : store.setNotesArchived(ids, !face.isInSecondState),
            ),
        },
        openInNewPanel: { run: opening(openInNewPanels, '[notes] failed to open notes in new panels') },
        openInTab: { run: opening(openInTabs, '[notes] failed to open notes in tabs') },
        openInWindow: { run: opening(openInWindows, '[notes] failed to open notes in windows') },
        restore: { run: () => bulk(() => (single !== null ? store.restore(single.id) : store.restoreNotes(ids))) },
        delete: { run: deleteNotes('trash') },
        deleteForever: { run: deleteNotes('forever') },
      };
      const up = move('up');
      const down = move('down');
      if (up) handlers.moveUp = up;
      if (down) handlers.moveDown = down;
      if (single !== null && onEnterSelection) handlers.select = { run: () => onEnterSelection(single.id) };
      if (single !== null && onEditTagsColor) {
        handlers.tags = { run: () => onEditTagsColor(single.id, 'tags') };
        handlers.color = { run: () => onEditTagsColor(single.id, 'color') };
      }
      return handlers;
    },
    [t, store, openInTabs, openInWindows, openInNewPanels, pinnedOrder, onEnterSelection, onEditTagsColor, onBulkDone],
  );
}
