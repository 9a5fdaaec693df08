// Opens a colour as the notes filter: the chips start over with exactly that colour, the list comes
// back (narrow layouts) and the notes view shows.

import { useCallback } from 'react';
import { useFilterChipsStoreApi } from '../../stores/filter-chips';
import { useNotesStoreApi } from '../../stores/notes-store';

export function useOpenColorAsFilter(onShowList: () => void): (key: string) => void {
  const chips = useFilterChipsStoreApi();
  const notes = useNotesStoreApi();
  return useCallback(
    (key: string) => {
      chips.reset();
      chips.setColorKeys([key]);
      onShowList();
      notes.setView('notes').catch((err: unknown) => console.error('[notes] failed to load the place', err));
    },
    [chips, notes, onShowList],
  );
}
