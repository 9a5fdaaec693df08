// Keeps the quick filters' tag list in step with the tags store: every time the full tag list is
// replaced (a tag created, renamed, merged, pinned, deleted, here or in another window) the chips'
// list is read again.

import { useEffect, useRef } from 'react';
import { useQuickFiltersStoreApi, useTagsStore, type TagsState } from '../../stores/tags-store';

const pickManagementTags = (state: TagsState) => state.managementTags;

export function QuickFiltersFollower() {
  const quickFilters = useQuickFiltersStoreApi();
  const managementTags = useTagsStore(pickManagementTags);
  const first = useRef(true);
  useEffect(() => {
    // The boot has just read the list; the first value is the store's starting one.
    if (first.current) {
      first.current = false;
      return;
    }
    quickFilters.refresh().catch((err: unknown) => console.error('[tags] failed to refresh the quick filters tag list', err));
  }, [quickFilters, managementTags]);
  return null;
}
