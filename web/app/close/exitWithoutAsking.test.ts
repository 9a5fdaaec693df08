// An exit without asking (the host got a signal to end) on the real host, with fake timers: the
// text typed a moment before is written, the texts the disk refuses (or a write that does not end
// in time) are handed to the host's rescue copy, and the host is told in every case.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { bodyOf, flakySaves, testStore } from '../../stores/notes-store/testKit';
import type { TextNotStored } from '../../stores/notes-store';
import { exitWithoutAskingHandler, withinMsOf, type ExitCallbacks } from './exitWithoutAsking';

const host = setUpSqlHost();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const until = (check: () => void | Promise<void>) => vi.waitFor(check, { interval: 0 });

/** A page over the real host whose saves fail while `flaky.failNext` counts, and what its exit handed over. */
async function page() {
  const flaky = flakySaves(host.adapter('main'));
  const { store } = testStore(flaky.adapter);
  const db = host.adapter('main');
  const calls: string[] = [];
  const rescued: TextNotStored[][] = [];
  const callbacks: ExitCallbacks = {
    flushTexts: () => store.flushOpenNote(),
    applyPendingActions: async () => void calls.push('tasks'),
    textsNotStored: () => store.textsNotStored(),
    rescue: async (texts) => {
      calls.push('rescue');
      rescued.push([...texts]);
    },
    ready: async () => void calls.push('ready'),
  };
  return { flaky, store, db, calls, rescued, handler: exitWithoutAskingHandler(callbacks) };
}

describe('an exit without asking', () => {
  it('writes the text typed a moment before, and hands nothing over', async () => {
    const { store, db, calls, handler } = await page();
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    await store.openNote(note.id);
    store.queueContentUpdate(note.id, 'Typed just now');
    // 0.1 s after the key, well before the save's own timer.
    await vi.advanceTimersByTimeAsync(100);
    await handler(3000);
    expect(await bodyOf(db, note.id)).toBe('Typed just now');
    expect(calls).toEqual(['tasks', 'ready']);
  });

  it.each([
    { name: 'typed on a full disk just before', refusedBefore: false },
    { name: 'refused earlier and waiting for a retry', refusedBefore: true },
  ])('hands a text the disk refuses to the host: $name', async ({ refusedBefore }) => {
    const { flaky, store, db, calls, rescued, handler } = await page();
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    const other = await store.createNote({ content: 'Other\n', contentType: 'text' });
    await store.openNote(note.id);
    flaky.failNext = 1000;
    store.queueContentUpdate(note.id, 'Plan\nwritten on a full disk');
    if (refusedBefore) {
      await vi.advanceTimersByTimeAsync(500);
      await until(() => expect(store.getState().unstoredNoteIds.has(note.id)).toBe(true));
    }
    await handler(3000);
    expect(rescued).toEqual([[{ id: note.id, title: 'Plan', text: 'Plan\nwritten on a full disk' }]]);
    expect(calls).toEqual(['tasks', 'rescue', 'ready']);
    expect(await bodyOf(db, note.id)).toBe('Start\n');
    expect(await bodyOf(db, other.id)).toBe('Other\n');
  });

  it('hands over a text whose write does not end in time', async () => {
    const { flaky, store, calls, rescued, handler } = await page();
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    await store.openNote(note.id);
    let release: () => void = () => undefined;
    flaky.before = () => new Promise<void>((resolve) => (release = resolve));
    store.queueContentUpdate(note.id, 'Stuck');
    const exiting = handler(3000);
    await until(() => expect(flaky.writes.length).toBe(1));
    // The writes have the bound less the second kept for the hand-over.
    await vi.advanceTimersByTimeAsync(1999);
    expect(calls).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await exiting;
    expect(rescued).toEqual([[{ id: note.id, title: 'Stuck', text: 'Stuck' }]]);
    expect(calls).toEqual(['rescue', 'ready']);
    // The write ends after all (stored), before the host of the test goes.
    flaky.before = null;
    release();
    await until(() => expect(flaky.writes[0]?.outcome).toBe('stored'));
  });

  it('tells the host even when the hand-over fails, and runs once at a time', async () => {
    const calls: string[] = [];
    const handler = exitWithoutAskingHandler({
      flushTexts: async () => {
        calls.push('flush');
        throw new Error('(code: 13) database or disk is full');
      },
      textsNotStored: () => [{ id: 'n1', title: 'T', text: 'T' }],
      rescue: async () => {
        calls.push('rescue');
        throw new Error('no folder took the notes\u2019 text');
      },
      ready: async () => void calls.push('ready'),
    });
    await Promise.all([handler(3000), handler(3000)]);
    expect(calls).toEqual(['flush', 'rescue', 'ready']);
  });

  it.each([
    [{ within_ms: 2500 }, 2500],
    [{ within_ms: 0 }, 0],
    [{ within_ms: -1 }, 3000],
    [{ within_ms: '2500' }, 3000],
    [null, 3000],
    ['x', 3000],
  ])('reads the bound of %j as %d ms', (payload, ms) => {
    expect(withinMsOf(payload)).toBe(ms);
  });
});
