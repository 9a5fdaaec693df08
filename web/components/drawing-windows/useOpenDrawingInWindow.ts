// "Open in window" for a drawing (the panel header, the tab menu and the drawing menu): only in the
// desktop build, after the many-windows warning; a drawing whose edits could not be written to its
// draft file stays in its tab with a red notice.

import { notifications } from '@mantine/notifications';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { openDrawingInWindow } from '../../feature/drawing-windows';
import { confirmWindowCount, openEntityWindow, useWindowEviction } from '../../feature/windows';
import { usePlatformAdapter } from '../../platform/adapter';
import { isDesktopRuntime } from '../../platform/runtime';
import { useOptionalDrawingsRuntime } from '../../stores/drawings-store';
import { useNotesStoreApi } from '../../stores/notes-store';

export function useOpenDrawingInWindow(): (drawingId: string, title: string | null) => void {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const notesStore = useNotesStoreApi();
  const isEvictable = useWindowEviction();
  const saveRegistry = useOptionalDrawingsRuntime()?.saveRegistry ?? null;

  return useCallback(
    (drawingId, title) => {
      if (!isDesktopRuntime()) return;
      if (saveRegistry === null) {
        // Without a drawings runtime nothing could carry the unsaved edits over: the drawing stays.
        console.error('[drawing-window] no drawings runtime on this page; the drawing stays in its tab');
        return;
      }
      void (async () => {
        try {
          if (!(await confirmWindowCount(1))) return;
          const shownTitle = title !== null && title !== '' ? title : t('drawingPanel.untitled');
          await openDrawingInWindow(
            {
              store: {
                hasDrawingTab: (id) => notesStore.getState().openDrawingIdsSet.has(id),
                popOutDrawing: (id) => notesStore.popOutDrawing(id),
                receiveEntityHandoff: (ref, pickup) => notesStore.receiveEntityHandoff(ref, pickup),
              },
              saveRegistry,
              title: shownTitle,
              onAborted: () => notifications.show({ color: 'red', message: t('drawingPanel.openInWindowFailed') }),
              openWindow: ({ ref, title: windowTitle, drawingHandoff, onRollback }) =>
                openEntityWindow(adapter, ref, {
                  title: windowTitle,
                  mruOrder: notesStore.getState().satelliteMruOrder,
                  drawingHandoff,
                  isEvictable,
                  markPending: (r) => notesStore.markWindowPending(r),
                  dropEntry: (r) => notesStore.dropWindowEntry(r),
                  ...(onRollback ? { onRollback } : {}),
                }),
            },
            drawingId,
          );
        } catch (err) {
          console.error('[drawing-window] opening the drawing in a window failed', err);
        }
      })();
    },
    [adapter, isEvictable, notesStore, saveRegistry, t],
  );
}
