import { useCallback, useEffect } from 'react';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';

/**
 * The preview of a listed note, asked for while its card or row shows; null until it has been
 * read. Each card follows only its own preview, so previews arriving for the cards a scroll brings
 * in re-render those cards alone. The card tells the store when it leaves the screen, so that a long
 * scroll keeps only what the notes it passed lately need.
 */
export function useCardPreview(id: string): string | null {
  const store = useNotesStoreApi();
  useEffect(() => store.showNotePreviews([id]), [store, id]);
  return useNotesStore(useCallback((s) => s.previews[id]?.text ?? null, [id]));
}
