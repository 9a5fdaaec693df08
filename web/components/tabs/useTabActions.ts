import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { TabRef } from '../../domain/workspace';
import { reportFailure } from '../../platform/notifications';
import { useNotesStoreApi } from '../../stores/notes-store';

export interface TabActions {
  activate(tab: TabRef): void;
  pinPreview(tab: TabRef, groupId: string): void;
  close(tab: TabRef, groupId: string): void;
  closeMany(refs: readonly TabRef[]): void;
}

/** The store actions behind pills and the tab menu, each reporting its own failure. */
export function useTabActions(): TabActions {
  const { t } = useTranslation();
  const store = useNotesStoreApi();
  return useMemo<TabActions>(
    () => ({
      activate(tab) {
        const run = tab.kind === 'note' ? store.activateTab(tab.id) : store.activateDrawingTab(tab.id);
        run.catch((err: unknown) =>
          reportFailure(
            t,
            tab.kind === 'note' ? '[tabs] failed to activate the tab' : '[drawings] failed to activate the drawing tab',
            // Switching tabs first leaves (and saves) the note shown before.
            'editor.leavePreviousNoteFailedTitle',
            err,
          ),
        );
      },
      pinPreview(tab, groupId) {
        if (tab.kind === 'note') store.pinPreview(groupId);
        else store.pinDrawingPreview(tab.id);
      },
      close(tab, groupId) {
        if (tab.kind === 'note') {
          store
            .closeTab(tab.id, groupId)
            .catch((err: unknown) => reportFailure(t, '[tabs] failed to close tabs', 'editor.closeTabsFailedTitle', err));
        } else {
          store
            .closeDrawingTab(tab.id, groupId)
            .catch((err: unknown) => reportFailure(t, '[drawings] failed to close the drawing(s)', 'drawingPanel.closeFailedTitle', err));
        }
      },
      closeMany(refs) {
        if (refs.length === 0) return;
        store
          .closeTabsByRefs(refs)
          .catch((err: unknown) => reportFailure(t, '[tabs] failed to close tabs', 'editor.closeTabsFailedTitle', err));
      },
    }),
    [store, t],
  );
}
