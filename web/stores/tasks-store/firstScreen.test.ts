// A new query of the Tasks page shows its first screen of live tasks, with the counts of the whole
// list, before the whole list is read; the same query again, and the trash's reads, replace the
// held list at once.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createTask, pinTasks, setTasksDone, softDeleteTasks } from '../../feature/tasks-domain';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { firstScreenFirst } from '../../test/withSelect';
import { FIRST_SCREEN_TASKS } from './loading';
import { DEVICE, testTasksStore } from './testKit';
import type { TaskLoadOptions, TasksStore } from './types';

// The whole list's reads of tasks are those ordered by their state first.
const firstScreenFirstOfTasks = (base: PlatformAdapter, host: SqlHost) =>
  firstScreenFirst(base, host, (sql) => sql.includes('ORDER BY is_deleted'));

let host: SqlHost;
const TOTAL = FIRST_SCREEN_TASKS + 40;
const DONE = 30;
const TRASHED = 5;
const PINNED = 4;

beforeAll(async () => {
  host = await startSqlHost();
  const main = host.adapter('main');
  const ids: string[] = [];
  for (let i = 0; i < TOTAL; i += 1) ids.push((await createTask(main, DEVICE, { text: `Task ${i}` })).id);
  // Done tasks among the newest (the first screen's), pinned ones among the oldest (first in the list).
  await setTasksDone(main, DEVICE, ids.slice(TOTAL - DONE), true);
  await softDeleteTasks(main, DEVICE, ids.slice(TOTAL - DONE - TRASHED, TOTAL - DONE));
  await pinTasks(main, DEVICE, ids.slice(0, PINNED));
}, 120_000);
afterAll(async () => {
  await host.stop();
});

interface Shown {
  readonly ids: string[];
  readonly deleted: number;
  readonly counts: { active: number; done: number } | null;
}

/** The live lists the store showed while `action` ran. */
async function shownWhile(store: TasksStore, action: () => Promise<void>, onPartial: () => void = () => undefined): Promise<Shown[]> {
  const seen: Shown[] = [];
  let last: unknown = null;
  const live = TOTAL - TRASHED;
  const stop = store.subscribe(() => {
    const { tasks, deletedTasks, firstScreenCounts } = store.getState();
    if (tasks === last) return;
    last = tasks;
    seen.push({ ids: tasks.map((task) => task.id), deleted: deletedTasks.length, counts: firstScreenCounts });
    if (tasks.length > 0 && tasks.length < live) onPartial();
  });
  await action();
  stop();
  return seen;
}

const PAGE: TaskLoadOptions = { firstScreen: true };

describe('first screen of the Tasks page', () => {
  it.each<[string, string | null, TaskLoadOptions]>([
    ['the whole list', null, PAGE],
    ['a search', 'task', PAGE],
    ['a chosen order', null, { ...PAGE, sortBy: 'title', sortDirection: 'asc' }],
  ])('%s shows its first screen with the whole counts, then the whole list in the same order', async (_name, query, options) => {
    const slow = firstScreenFirstOfTasks(host.adapter('main'), host);
    const { store } = testTasksStore(slow.adapter);
    try {
      // A list held from another query (the trash's order), with its trashed tasks.
      await store.loadTasks(null, null, { trashSortBy: 'title' });
      const heldDeleted = store.getState().deletedTasks;
      expect(heldDeleted).toHaveLength(TRASHED);
      slow.arm();
      const seen = await shownWhile(
        store,
        () => store.loadTasks(query, null, options),
        () => slow.open(),
      );
      const final = store.getState();
      expect(final.tasks).toHaveLength(TOTAL - TRASHED);
      expect(final.deletedTasks).toHaveLength(TRASHED);
      expect(final.firstScreenCounts).toBeNull();
      const ids = final.tasks.map((task) => task.id);
      const partial = seen.filter((s) => s.ids.length < TOTAL - TRASHED);
      expect(partial).toHaveLength(1);
      const [first] = partial;
      expect(first!.ids).toHaveLength(FIRST_SCREEN_TASKS);
      expect(first!.ids).toEqual(ids.slice(0, FIRST_SCREEN_TASKS));
      expect(first!.counts).toEqual({ active: TOTAL - TRASHED - DONE, done: DONE });
      // The trashed tasks come after every live one: the first screen leaves them as they were.
      expect(first!.deleted).toBe(TRASHED);
    } finally {
      store.dispose();
    }
  });

  it.each<[string, TaskLoadOptions]>([
    ['the same query again', PAGE],
    ['a read that asks for no first screen (the trash)', { trashSortBy: 'title' }],
  ])('%s never shrinks the list to its first screen', async (_name, options) => {
    const { store } = testTasksStore(host.adapter('main'));
    try {
      await store.loadTasks(null, null, PAGE);
      const seen = await shownWhile(store, () => store.loadTasks(null, null, options));
      expect(seen.every((s) => s.ids.length === TOTAL - TRASHED && s.counts === null)).toBe(true);
      expect(store.getState().tasks).toHaveLength(TOTAL - TRASHED);
    } finally {
      store.dispose();
    }
  });
});
