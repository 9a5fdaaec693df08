// Opens a tag as the notes filter: the chips start over with just that tag, the list comes back
// (narrow layouts) and the notes view shows.

import { useCallback } from 'react';
import { useFilterChipsStoreApi } from '../../stores/filter-chips';
import { useNotesStoreApi } from '../../stores/notes-store';

export function useOpenTagAsFilter(onShowList: () => void): (tagId: string) => void {
  const chips = useFilterChipsStoreApi();
  const notes = useNotesStoreApi();
  return useCallback(
    (tagId: string) => {
      chips.reset();
      chips.toggleTag(tagId);
      onShowList();
      notes.setView('notes').catch((err: unknown) => console.error('[notes] failed to load the place', err));
    },
    [chips, notes, onShowList],
  );
}
