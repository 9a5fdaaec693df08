// The chips of the notes places, built at main-window start after the notes store: the order
// memory is the notes order setting, adopted again when that setting changes, and the windows and
// trash views do not take part in it.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { notesOrderSetting } from '../../platform/settings';
import type { NotesStore } from '../notes-store';
import { createFilterChipsStore } from './createFilterChipsStore';
import { orderMemoryOf } from './orderMemory';
import type { FilterChipsStore } from './types';

export function createNotesChipsStore(adapter: PlatformAdapter, notesStore: NotesStore): FilterChipsStore {
  const chips = createFilterChipsStore({ orderMemory: orderMemoryOf(adapter, notesOrderSetting) });
  const followView = () => {
    const view = notesStore.getState().view;
    chips.setInNavPlace(view === 'windows' || view === 'trash');
  };
  followView();
  notesStore.subscribe(followView);
  notesOrderSetting.subscribe(() => chips.adoptOrderMemory());
  return chips;
}
