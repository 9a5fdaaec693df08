// Hands the page's tasks store down to its components.

import type { ReactNode } from 'react';
import { TasksStoreContext } from './context';
import type { TasksStore } from './types';

export function TasksStoreProvider({ store, children }: { store: TasksStore; children?: ReactNode }) {
  return <TasksStoreContext.Provider value={store}>{children}</TasksStoreContext.Provider>;
}
