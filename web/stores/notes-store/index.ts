// The notes store of a page: lists, titles, saves, the workspace of tabs and the satellite windows.

export * from './types';
export { createNotesStore } from './createNotesStore';
export { NotesStoreProvider, useNotesStore, useNotesStoreApi } from './kit';
export { cachedNote, isFacetView } from './moduleFunctions';
