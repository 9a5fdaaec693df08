// The boot step of the tasks store, in the main window and in note windows.

import { createElement } from 'react';
import { createTasksStore, TasksStoreProvider } from '../../stores/tasks-store';
import type { MountedStore, StoreStepContext } from './bootTypes';

export async function createTasksStoreStep({ adapter, deviceId }: StoreStepContext): Promise<readonly MountedStore[]> {
  const store = createTasksStore(adapter, {}, deviceId);
  return [{ name: 'tasks', wrap: (children) => createElement(TasksStoreProvider, { store }, children) }];
}
