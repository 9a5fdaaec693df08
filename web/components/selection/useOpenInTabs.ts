import { useCallback } from 'react';
import { useNotesStoreApi } from '../../stores/notes-store';
import type { OpenableNote, OpenResult } from './openResult';
import { useBatchOpenGuard } from './useBatchOpenGuard';

/**
 * Opens notes as background tabs. A note shown as some group's active tab is first taken out of
 * the workspace (a regular open tab stays), so that it lands as a tab of its own.
 */
export function useOpenInTabs(): (notes: readonly OpenableNote[]) => Promise<OpenResult> {
  const store = useNotesStoreApi();
  const guard = useBatchOpenGuard();
  return useCallback(
    async (notes) => {
      if (notes.length === 0) return 'none';
      if (!(await guard(notes.length))) return 'cancelled';
      const shown = new Set<string>();
      for (const group of store.getState().workspace.groups) {
        if (group.activeTabId?.kind === 'note') shown.add(group.activeTabId.id);
      }
      const takenOut = new Set<string>();
      for (const note of notes) {
        if (!shown.has(note.id)) continue;
        await store.popOutNote(note.id, { toWindow: false });
        takenOut.add(note.id);
      }
      for (const note of notes) {
        await store.openNoteInTab(note.id, takenOut.has(note.id) ? { promoteCurrent: false } : {});
      }
      return 'opened';
    },
    [store, guard],
  );
}
