// The boot step of the quick filters store of the main window: read once here, then again every
// time the tags store's full list is replaced (the follower rendered inside both providers).

import { createElement } from 'react';
import { QuickFiltersFollower } from '../../components/tags';
import { createQuickFiltersStore, QuickFiltersStoreProvider } from '../../stores/tags-store';
import type { MountedStore, StoreStepContext } from './bootTypes';

export async function createQuickFiltersStoreStep({ adapter }: StoreStepContext): Promise<readonly MountedStore[]> {
  const store = createQuickFiltersStore(adapter);
  await store.refresh();
  return [
    {
      name: 'quickFilters',
      wrap: (children) => createElement(QuickFiltersStoreProvider, { store }, createElement(QuickFiltersFollower), children),
    },
  ];
}
