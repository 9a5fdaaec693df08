// The trash place's tasks source over the real tasks store: counts, purges the shown tasks by id
// and then everything, and the store's lists follow.

import { expect, it } from 'vitest';
import { testTasksStore } from '../../stores/tasks-store/testKit';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { tasksTrashSource } from './tasksTrashSource';

const host = setUpSqlHost({ each: true });

it('counts the trashed tasks, purges the shown ones, then all, and the store lists follow', async () => {
  const { store } = testTasksStore(host.adapter());
  const source = tasksTrashSource(store);
  const live = await store.createTask({ text: 'keep' });
  const trashed = [];
  for (const text of ['one', 'two', 'three']) {
    const task = await store.createTask({ text });
    await store.softDeleteTask(task.id);
    trashed.push(task);
  }
  await store.loadTasks(null, null);
  expect(await source.count()).toBe(3);

  // A live id among the shown ones is never purged.
  expect(await source.empty([trashed[0]!.id, live.id])).toBe(1);
  expect(await source.count()).toBe(2);
  expect(
    store
      .getState()
      .deletedTasks.map((task) => task.text)
      .sort(),
  ).toEqual(['three', 'two']);
  expect(store.getState().tasks.map((task) => task.text)).toEqual(['keep']);

  expect(await source.empty()).toBe(2);
  expect(await source.count()).toBe(0);
  expect(store.getState().deletedTasks).toEqual([]);
  expect(store.getState().tasks.map((task) => task.text)).toEqual(['keep']);
  store.dispose();
});
