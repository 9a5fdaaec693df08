// The boot step of the notes place's search conditions (the chips store) of the main window.

import { createElement } from 'react';
import { createNotesChipsStore, FilterChipsStoreProvider } from '../../stores/filter-chips';
import type { MountedStore, StoreStepContext } from './bootTypes';

export async function createFilterChipsStoreStep({ adapter, notesStore }: StoreStepContext): Promise<readonly MountedStore[]> {
  const store = createNotesChipsStore(adapter, notesStore);
  return [{ name: 'filterChips', wrap: (children) => createElement(FilterChipsStoreProvider, { store }, children) }];
}
