// The React context that carries the page's tasks store.

import { createContext } from 'react';
import type { TasksStore } from './types';

export const TasksStoreContext = createContext<TasksStore | null>(null);
