import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { TabRef } from '../../domain/workspace';
import { reportFailure } from '../../platform/notifications';
import { useNotesStoreApi } from '../../stores/notes-store';
import { useOpenInWindows } from '../selection';
import { useOpenDrawingInWindow } from '../drawing-windows';
import { selectDrawing, useOptionalDrawingsRuntime } from '../../stores/drawings-store';

/** "Open in window" of the tab menu: a note through the open-in-windows flow, a drawing into its window. */
export function useOpenTabInWindow(): (tab: TabRef) => void {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  const openInWindows = useOpenInWindows();
  // The drawing moves with its unsaved edits through the same hand-off as the panel's own action.
  const openDrawingInWindow = useOpenDrawingInWindow();
  const drawingsStore = useOptionalDrawingsRuntime()?.drawingsStore ?? null;
  const drawingTitle = useCallback(
    (id: string) => (drawingsStore === null ? null : (selectDrawing(drawingsStore.getState(), id)?.title ?? null)),
    [drawingsStore],
  );
  return useCallback(
    (tab: TabRef) => {
      if (tab.kind === 'note') {
        void (async () => {
          // A tab whose note is gone says so rather than open an empty window.
          try {
            const [note] = await store.noteRecordsOf([tab.id]);
            if (note === undefined) throw new Error(`the note ${tab.id} was not found`);
          } catch (err: unknown) {
            reportFailure(t, '[tabs] failed to load the note', 'editor.refreshFailedTitle', err);
            return;
          }
          await openInWindows([{ id: tab.id }]).catch((err: unknown) =>
            console.error('[windows] failed to open the note in a window', err),
          );
        })();
        return;
      }
      openDrawingInWindow(tab.id, drawingTitle(tab.id));
    },
    [store, openInWindows, openDrawingInWindow, drawingTitle, t],
  );
}
