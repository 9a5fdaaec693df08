// The rule of list reads (`domain/list-reads`) as the notes, tasks and drawings lists keep it on the
// real host: a failed read of a new query shows no list of another one, a failed read of the query
// shown keeps what it read last, and a read overtaken by a newer one changes nothing. One table,
// run over every list.

import { beforeAll, describe, expect, it } from 'vitest';
import { runInTransaction } from '../domain/db/transaction';
import { insertBlankDrawing, renameDrawing, softDeleteDrawings } from '../domain/drawings';
import { createTask } from '../feature/tasks-domain';
import type { PlatformAdapter } from '../platform/adapter/types';
import { createDrawingsStore } from '../stores/drawings-store';
import { cachedNote, createNotesStore } from '../stores/notes-store';
import { createTasksStore } from '../stores/tasks-store';
import { setUpSqlHost } from './setUpSqlHost';
import type { HostAdapter } from './sqlhost';

const host = setUpSqlHost();

const DEVICE = 'device-list-reads-test';
const READ_FAILED = 'read failed (test)';

/** The adapter, its reads passing, failing, or held until `release` fails them. */
function gatedReads(base: PlatformAdapter) {
  const gate = {
    mode: 'pass' as 'pass' | 'fail' | 'hold',
    held: [] as (() => void)[],
    /** Fails every read held. */
    release() {
      for (const fail of gate.held.splice(0)) fail();
    },
  };
  const adapter = new Proxy(base, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (typeof value !== 'function') return value;
      const call = (value as (...args: unknown[]) => unknown).bind(target);
      if (key !== 'select') return call;
      return (...args: unknown[]) => {
        if (gate.mode === 'pass') return call(...args);
        if (gate.mode === 'fail') return Promise.reject(new Error(READ_FAILED));
        return new Promise((_resolve, reject) => gate.held.push(() => reject(new Error(READ_FAILED))));
      };
    },
  });
  return { adapter, gate };
}

/** One list as a page drives it. */
interface Driven {
  /** The plain list, no search. */
  plain(): Promise<unknown>;
  search(text: string): Promise<unknown>;
  /** The query shown read again (a refresh after a change). */
  reread(): Promise<unknown>;
  /** The fixtures the list shows, each by its word ("wombat", "numbat"), in order. */
  shown(): string[];
  error(): string | null;
}

const word = (text: string) => (/wombat/i.test(text) ? 'wombat' : /numbat/i.test(text) ? 'numbat' : text);

async function drawing(adapter: HostAdapter, title: string): Promise<string> {
  const id = crypto.randomUUID();
  await runInTransaction(adapter, (tx) =>
    insertBlankDrawing(tx, DEVICE, { id, width: 400, height: 300, background: 'plain', origin: 'blank' }),
  );
  await renameDrawing(adapter, DEVICE, id, title);
  return id;
}

/** Every list's fixtures: one item of the word "wombat", one of "numbat", of each kind. */
beforeAll(async () => {
  const main = host.adapter('main');
  const writer = createNotesStore(main, DEVICE);
  await writer.createNote({ content: 'Wombat\nburrows', contentType: 'text' });
  await writer.createNote({ content: 'Numbat\neats termites', contentType: 'text' });
  await createTask(main, DEVICE, { text: 'Feed the wombat' });
  await createTask(main, DEVICE, { text: 'Count the numbats' });
  await drawing(main, 'Wombat');
  await drawing(main, 'Numbat');
  await softDeleteDrawings(main, DEVICE, [await drawing(main, 'Wombat (trashed)'), await drawing(main, 'Numbat (trashed)')]);
});

/** Each list over an adapter whose reads a test fails. */
const LISTS: Record<string, (reads: PlatformAdapter) => Driven> = {
  notes: (reads) => {
    const store = createNotesStore(reads, DEVICE);
    return {
      plain: () => store.setView('notes'),
      search: (text) => store.setSearchQuery('notes', text, false, {}),
      reread: () => store.refresh(),
      shown: () => store.getState().notes.map((n) => word(cachedNote(store.getState(), n.id)?.title ?? n.id)),
      error: () => store.getState().error,
    };
  },
  tasks: (reads) => {
    const store = createTasksStore(reads, {}, DEVICE);
    let asked: string | null = null;
    // Its page asks its query again to re-read it.
    return {
      plain: () => store.loadTasks((asked = null), null),
      search: (text) => store.loadTasks((asked = text), null, { firstScreen: true }),
      reread: () => store.loadTasks(asked, null),
      shown: () => store.getState().tasks.map((t) => word(t.text)),
      error: () => store.getState().error,
    };
  },
  drawings: (reads) => {
    const store = createDrawingsStore(reads, DEVICE, async () => null);
    return {
      plain: () => store.setView('drawings'),
      search: (text) => store.setSearchQuery('drawings', text, false, {}),
      reread: () => store.refresh(),
      shown: () => store.getState().drawings.map((d) => word(d.title)),
      error: () => store.getState().listError,
    };
  },
  'drawings in the trash': (reads) => {
    const store = createDrawingsStore(reads, DEVICE, async () => null);
    let asked = '';
    // Its page asks its query again to re-read it.
    return {
      plain: () => store.setPlaceQuery({ view: 'trash', queryText: (asked = '') }),
      search: (text) => store.setPlaceQuery({ view: 'trash', queryText: (asked = text) }),
      reread: () => store.setPlaceQuery({ view: 'trash', queryText: asked }),
      shown: () => store.getState().placeDrawings.map((d) => word(d.title)),
      error: () => store.getState().placeListError,
    };
  },
};

type Gate = ReturnType<typeof gatedReads>['gate'];
/** What the list should show in the end, and its error. */
interface Outcome {
  readonly shown: readonly string[] | 'plain';
  readonly error: string | null;
}

/** Each case starts from the plain list shown, both fixtures in it. */
const CASES: [string, (list: Driven, gate: Gate) => Promise<void>, Outcome][] = [
  [
    'a new query',
    async (list, gate) => {
      gate.mode = 'fail';
      await expect(list.search('wombat')).rejects.toThrow(READ_FAILED);
    },
    { shown: [], error: READ_FAILED },
  ],
  [
    'the same query asked again',
    async (list, gate) => {
      await list.search('wombat');
      gate.mode = 'fail';
      await expect(list.search('wombat')).rejects.toThrow(READ_FAILED);
    },
    { shown: ['wombat'], error: READ_FAILED },
  ],
  [
    'a new query asked twice in flight',
    async (list, gate) => {
      gate.mode = 'fail';
      const reads = [list.search('wombat'), list.search('wombat')];
      await expect(Promise.all(reads)).rejects.toThrow(READ_FAILED);
      await Promise.allSettled(reads);
    },
    { shown: [], error: READ_FAILED },
  ],
  [
    'a new query overtaken by another before its read fails',
    async (list, gate) => {
      gate.mode = 'hold';
      const overtaken = list.search('wombat');
      await expect.poll(() => gate.held.length).toBeGreaterThan(0);
      gate.mode = 'pass';
      await list.search('numbat');
      gate.release();
      await overtaken.catch(() => undefined);
    },
    { shown: ['numbat'], error: null },
  ],
  [
    'a re-read of the query shown',
    async (list, gate) => {
      gate.mode = 'fail';
      await expect(list.reread()).rejects.toThrow(READ_FAILED);
    },
    { shown: 'plain', error: READ_FAILED },
  ],
  [
    'a re-read of a new query whose read failed',
    async (list, gate) => {
      gate.mode = 'fail';
      await expect(list.search('wombat')).rejects.toThrow(READ_FAILED);
      await expect(list.reread()).rejects.toThrow(READ_FAILED);
    },
    { shown: [], error: READ_FAILED },
  ],
];

describe.each(Object.keys(LISTS))('the %s list, its reads failing', (name) => {
  it.each(CASES)('%s', async (_what, act, outcome) => {
    const { adapter, gate } = gatedReads(host.adapter('main'));
    const list = LISTS[name]!(adapter);
    await list.plain();
    const plain = list.shown();
    expect([...plain].sort()).toEqual(['numbat', 'wombat']);

    await act(list, gate);
    expect(list.shown()).toEqual(outcome.shown === 'plain' ? plain : outcome.shown);
    expect(list.error()).toBe(outcome.error);

    // Once reads answer again, a search shows its own list and no error.
    gate.mode = 'pass';
    await list.search('wombat');
    expect(list.shown()).toEqual(['wombat']);
    expect(list.error()).toBeNull();
  });
});
