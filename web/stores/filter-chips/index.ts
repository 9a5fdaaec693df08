// The filter chips store of a list place: conditions, order and grouping, order memory.

export * from './types';
export * from './derived';
export { createFilterChipsStore } from './createFilterChipsStore';
export { FilterChipsStoreProvider, useFilterChipsStore, useFilterChipsStoreApi } from './kit';
export { orderMemoryOf } from './orderMemory';
export { createNotesChipsStore } from './notesChipsStore';
export { startDatePresetRefresh } from './datePresetRefresh';
