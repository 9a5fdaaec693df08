// The page's tags store object (actions, getState, subscribe), for code that acts rather than renders.

import { useContext } from 'react';
import { TagsStoreContext } from './context';
import type { TagsStore } from './types';

export function useTagsStoreApi(): TagsStore {
  const store = useContext(TagsStoreContext);
  if (store === null) throw new Error('useTagsStoreApi must be used within TagsStoreProvider');
  return store;
}
