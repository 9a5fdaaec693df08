// The provider and hooks of the page's tasks store.

import { createStoreKit } from '../../platform/store';
import type { TasksStore } from './types';

const tasks = createStoreKit<TasksStore>('Tasks');
export const TasksStoreProvider = tasks.Provider;
/** Renders from the state and the actions: re-renders only when the picked value changes. */
export const useTasksStore = tasks.useStore;
export const useTasksStoreApi = tasks.useStoreApi;
/** The page's tasks store, or null on a page without one. */
export const useOptionalTasksStoreApi = tasks.useOptionalProvided;
