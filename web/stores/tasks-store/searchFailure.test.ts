// A read of the Tasks page's list that fails on the real host: a new query leaves no list of the
// query before it and the store's error says why; the same query read again keeps its list.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createTask } from '../../feature/tasks-domain';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { DEVICE, testTasksStore } from './testKit';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
  const main = host.adapter('main');
  await createTask(main, DEVICE, { text: 'Feed the wombat' });
  await createTask(main, DEVICE, { text: 'Count the numbats' });
});
afterAll(async () => {
  await host.stop();
});

const READ_FAILED = 'read failed (test)';

/** The adapter, its reads failing while `failing.on` is true. */
function failingReads(base: PlatformAdapter) {
  const failing = { on: false };
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => unknown).bind(target);
      if (key !== 'select') return call;
      return (...args: unknown[]) => (failing.on ? Promise.reject(new Error(READ_FAILED)) : call(...args));
    },
  });
  return { adapter, failing };
}

describe('a read of the Tasks page that fails', () => {
  it.each<[string, string | null, string[] | 'kept']>([
    ['a search typed over the list', 'wombat', []],
    ['a search typed with the first screen first', 'numbat', []],
    ['the same list read again', null, 'kept'],
  ])('%s: says why and shows no list of another query', async (_what, query, shown) => {
    const { adapter, failing } = failingReads(host.adapter('main'));
    const { store } = testTasksStore(adapter);
    await store.loadTasks(null, null);
    const listed = store.getState().tasks.map((task) => task.text);
    expect(listed).toHaveLength(2);

    failing.on = true;
    await expect(store.loadTasks(query, null, { firstScreen: query === 'numbat' })).rejects.toThrow(READ_FAILED);
    expect(store.getState().error).toBe(READ_FAILED);
    expect(store.getState().tasks.map((task) => task.text)).toEqual(shown === 'kept' ? listed : shown);

    failing.on = false;
    await store.loadTasks('wombat', null);
    expect(store.getState().error).toBeNull();
    expect(store.getState().tasks.map((task) => task.text)).toEqual(['Feed the wombat']);
  });
});
