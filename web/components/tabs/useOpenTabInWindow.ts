import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { getNote } from '../../feature/notes-crud';
import { openEntityWindow } from '../../feature/windows';
import { drawingRef, type TabRef } from '../../domain/workspace';
import { readDrawing } from '../../domain/drawings/repository';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { useNotesStoreApi } from '../../stores/notes-store';
import { useOpenInWindows } from '../selection';

/** "Open in window" of the tab menu: a note through the open-in-windows flow, a drawing into its window. */
export function useOpenTabInWindow(): (tab: TabRef) => void {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const adapter = usePlatformAdapter();
  const openInWindows = useOpenInWindows();
  return useCallback(
    (tab: TabRef) => {
      if (tab.kind === 'note') {
        void (async () => {
          let note = store.getState().noteCache[tab.id] ?? null;
          if (note === null) {
            try {
              note = await getNote(adapter, tab.id);
              if (note === null) throw new Error(`the note ${tab.id} was not found`);
            } catch (err: unknown) {
              reportFailure(t, '[tabs] failed to load the note', 'editor.refreshFailedTitle', err);
              return;
            }
          }
          await openInWindows([note]).catch((err: unknown) => console.error('[windows] failed to open the note in a window', err));
        })();
        return;
      }
      void (async () => {
        try {
          const drawing = await readDrawing(adapter, tab.id);
          if (!store.popOutDrawing(tab.id)) return;
          const ref = drawingRef(tab.id);
          await openEntityWindow(adapter, ref, {
            title: drawing?.title || t('drawingPanel.untitled'),
            mruOrder: [...store.getState().satelliteMruOrder],
            markPending: store.markWindowPending,
            dropEntry: store.dropWindowEntry,
            onRollback: () =>
              void store.receiveEntityHandoff(ref).catch((err: unknown) => console.error('[windows] taking the drawing back failed', err)),
          });
        } catch (err: unknown) {
          console.error('[windows] failed to open the drawing in a window', err);
        }
      })();
    },
    [store, adapter, openInWindows, t],
  );
}
