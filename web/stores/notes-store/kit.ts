// The provider and hooks of the page's notes store.

import { createStoreKit } from '../../platform/store';
import type { NotesStore } from './types';

const notes = createStoreKit<NotesStore>('Notes');
export const NotesStoreProvider = notes.Provider;
/**
 * Renders from the state and the actions: re-renders only when the pick changes (by identity, or
 * by the given equality). Selectors should answer stored values, or pass an equality for built ones.
 */
export const useNotesStore = notes.useStore;
/** The store object (actions, getState, subscribe), for code that reads the state at the moment it acts. */
export const useNotesStoreApi = notes.useStoreApi;
