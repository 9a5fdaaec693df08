import { useCallback } from 'react';
import { useNotesStoreApi } from '../../stores/notes-store';
import type { OpenableNote, OpenResult } from './openResult';
import { useBatchOpenGuard } from './useBatchOpenGuard';

/** Opens each note in a new panel of its own, in order. */
export function useOpenInNewPanels(): (notes: readonly OpenableNote[]) => Promise<OpenResult> {
  const store = useNotesStoreApi();
  const guard = useBatchOpenGuard();
  return useCallback(
    async (notes) => {
      if (notes.length === 0) return 'none';
      if (!(await guard(notes.length))) return 'cancelled';
      for (const note of notes) await store.openNoteInNewGroup(note.id);
      return 'opened';
    },
    [store, guard],
  );
}
