import { useEffect, useState } from 'react';
import { usePlatformAdapter } from '../../platform/adapter';
import { tasksOrderSetting } from '../../platform/settings';
import { createFilterChipsStore, FilterChipsStoreProvider, orderMemoryOf } from '../../stores/filter-chips';
import { TasksPageBody } from './TasksPageBody';

/**
 * The Tasks page: its own order memory (`kelpa:tasks-order`, adopted again when another window
 * changes it) around the page's list.
 */
export function TasksPage() {
  const adapter = usePlatformAdapter();
  const [chipsStore] = useState(() => createFilterChipsStore({ orderMemory: orderMemoryOf(adapter, tasksOrderSetting) }));
  useEffect(() => tasksOrderSetting.subscribe(() => chipsStore.adoptOrderMemory()), [chipsStore]);
  return (
    <FilterChipsStoreProvider store={chipsStore}>
      <TasksPageBody chipsStore={chipsStore} />
    </FilterChipsStoreProvider>
  );
}
