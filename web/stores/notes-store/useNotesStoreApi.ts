// The page's notes store object (actions, getState, subscribe), for code that reads the state at
// the moment it acts rather than rendering from it.

import { useContext } from 'react';
import { NotesStoreContext } from './context';
import type { NotesStore } from './types';

export function useNotesStoreApi(): NotesStore {
  const store = useContext(NotesStoreContext);
  if (store === null) throw new Error('useNotesStoreApi must be used within NotesStoreProvider');
  return store;
}
