// A note's text that a write failed to store, on the real host with fake timers: it is written
// again by itself, backing off, and at once on a focus, until it is stored; never two writes of
// one note at once; newer text always wins; the state's mark (its panel's) follows it; a run of
// failures is reported once. A save whose transaction the host rolled back is such a failure.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { retryDelayMs } from './saves';
import { bodyOf, DISK_FULL_TEST, flakySaves, testStore, type WriteStage } from './testKit';
import type { NotesStore } from './types';

// A transaction with no statement for 300 ms is rolled back by the host (20 s in the program).
const IDLE_MS = 300;
const host = setUpSqlHost({ idleTimeoutMs: IDLE_MS });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** Waits for a condition without moving the fake clock. */
const until = (check: () => void | Promise<void>) => vi.waitFor(check, { interval: 0 });

/** A store over an adapter whose text writes can fail or be held, and what it told. */
function setup() {
  const flaky = flakySaves(host.adapter('main'));
  const { store, saveFailures } = testStore(flaky.adapter);
  const warnings = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  /** The failed writes the store has dealt with: each is logged, or reported. */
  const handled = () =>
    warnings.mock.calls.filter((call) => String(call[0]).startsWith('[notesStore] saving a note failed')).length + saveFailures.length;
  return { store, flaky, saveFailures, handled, db: host.adapter('main') };
}

type Setup = ReturnType<typeof setup>;

/** The note's mark as the state showed it: each change, in order. */
function markHistory(store: NotesStore, id: string): boolean[] {
  const seen: boolean[] = [];
  let last = store.getState().unstoredNoteIds.has(id);
  store.subscribe(() => {
    const now = store.getState().unstoredNoteIds.has(id);
    if (now !== last) seen.push(now);
    last = now;
  });
  return seen;
}

async function newNote(store: NotesStore): Promise<string> {
  return (await store.createNote({ content: 'Start\n', contentType: 'text' })).id;
}

/**
 * Lets the writes of a run of failures fail one after another, from its `from`-th to its `to`-th
 * (each dealt with before the clock moves), checking that each retry waits its whole delay; the
 * next write is under way at the end. `handledBefore`: the failures dealt with before the run.
 */
async function failThrough({ flaky, handled }: Setup, to: number, { from = 1, handledBefore = 0 } = {}): Promise<void> {
  for (let k = from; k <= to; k += 1) {
    await until(() => expect(handled()).toBe(handledBefore + k));
    const before = flaky.writes.length;
    await vi.advanceTimersByTimeAsync(retryDelayMs(k) - 1);
    expect(flaky.writes).toHaveLength(before);
    await vi.advanceTimersByTimeAsync(1);
    await until(() => expect(flaky.writes).toHaveLength(before + 1));
  }
}

describe('the wait before a retry', () => {
  it.each([
    [1, 1000],
    [2, 2000],
    [3, 4000],
    [4, 8000],
    [5, 15_000],
    [6, 15_000],
    [40, 15_000],
  ])('after %i failures in a row is %i ms', (failures, ms) => {
    expect(retryDelayMs(failures)).toBe(ms);
  });
});

describe('a text whose write fails', () => {
  it.each([1, 2, 3, 5, 9])('%i times in a row is written again by itself, backing off, until it is stored', async (failures) => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    const marks = markHistory(store, id);
    flaky.failNext = failures;
    store.queueContentUpdate(id, 'Kept through a full disk');
    await vi.advanceTimersByTimeAsync(500);
    await failThrough(ctx, failures);
    await until(async () => expect(await bodyOf(db, id)).toBe('Kept through a full disk'));
    await until(() => expect(store.getState().unstoredNoteIds.has(id)).toBe(false));
    expect(flaky.writes.map((write) => write.outcome)).toEqual([...Array<string>(failures).fill('failed'), 'stored']);
    expect(flaky.mostOpen).toBe(1);
    // Shown from the first failure until the text was in, once.
    expect(marks).toEqual([true, false]);
    // Reported once, at the third failure in a row; a run the quick retries heal is not.
    expect(ctx.saveFailures).toEqual(failures >= 3 ? [{ noteId: id, message: DISK_FULL_TEST }] : []);
    // Stored: nothing more is written.
    await vi.advanceTimersByTimeAsync(60_000);
    expect(flaky.writes).toHaveLength(failures + 1);
  });

  it('is reported once per run of failures, however many writes and blurs fail in it', async () => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    flaky.failNext = 5;
    store.queueContentUpdate(id, 'First run');
    await vi.advanceTimersByTimeAsync(500);
    await failThrough(ctx, 3);
    // Leaving the editor while the disk is still full: written at once, failing quietly.
    await until(() => expect(ctx.handled()).toBe(4));
    store.saveNow(id);
    await failThrough(ctx, 5, { from: 5 });
    await until(async () => expect(await bodyOf(db, id)).toBe('First run'));
    expect(flaky.writes.map((write) => write.outcome)).toEqual(['failed', 'failed', 'failed', 'failed', 'failed', 'stored']);
    expect(ctx.saveFailures).toHaveLength(1);

    // A new run after the text was stored is reported again.
    await until(() => expect(store.getState().unstoredNoteIds.size).toBe(0));
    flaky.failNext = 3;
    store.queueContentUpdate(id, 'Second run');
    await vi.advanceTimersByTimeAsync(500);
    await failThrough(ctx, 3, { handledBefore: 5 });
    await until(async () => expect(await bodyOf(db, id)).toBe('Second run'));
    expect(ctx.saveFailures).toEqual([
      { noteId: id, message: DISK_FULL_TEST },
      { noteId: id, message: DISK_FULL_TEST },
    ]);
  });
});

describe('a save whose transaction the host rolled back', () => {
  it.each<{ why: string; stage: WriteStage }>([
    { why: `no statement for ${IDLE_MS} ms`, stage: 'statement' },
    { why: `no statement for ${IDLE_MS} ms`, stage: 'commit' },
    { why: 'its page is gone', stage: 'statement' },
    { why: 'its page is gone', stage: 'commit' },
  ])('counts as failed ($why, found at its $stage) and is written again until stored', async ({ why, stage }) => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    const rollbacks = () => host.log.split(`of window main: ${why}`).length - 1;
    let toRollBack = 3;
    // The page stalls before the write's UPDATE or COMMIT until the host has rolled it back.
    flaky.before = async (at) => {
      if (at !== stage || toRollBack === 0) return;
      toRollBack -= 1;
      const before = rollbacks();
      if (why === 'its page is gone') await host.pageGone('main');
      await until(() => expect(rollbacks()).toBe(before + 1));
    };
    store.queueContentUpdate(id, 'Kept after three rollbacks');
    await vi.advanceTimersByTimeAsync(500);
    await failThrough(ctx, 3);
    await until(async () => expect(await bodyOf(db, id)).toBe('Kept after three rollbacks'));
    await until(() => expect(store.getState().unstoredNoteIds.has(id)).toBe(false));
    // What the page was answered: the transaction is unknown to the host, never stored.
    expect(flaky.writes.map((write) => write.outcome)).toEqual(['failed', 'failed', 'failed', 'stored']);
    for (const write of flaky.writes.slice(0, 3)) expect(write.error).toMatch(/^unknown or already-closed transaction id: \d+$/);
    expect(ctx.saveFailures).toEqual([{ noteId: id, message: expect.stringMatching(/unknown or already-closed transaction id/) }]);
    expect(flaky.mostOpen).toBe(1);
  });
});

describe('a focus of the window', () => {
  it('writes the text at once, whatever the retry still waits, and the retry is dropped', async () => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    flaky.failNext = 4;
    store.queueContentUpdate(id, 'Stored on focus');
    await vi.advanceTimersByTimeAsync(500);
    await failThrough(ctx, 3);
    // The fourth write fails: the next retry would wait 8 s.
    await until(() => expect(ctx.handled()).toBe(4));
    store.retryUnstoredNow();
    await until(async () => expect(await bodyOf(db, id)).toBe('Stored on focus'));
    await until(() => expect(store.getState().unstoredNoteIds.has(id)).toBe(false));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(flaky.writes.map((write) => write.outcome)).toEqual(['failed', 'failed', 'failed', 'failed', 'stored']);
  });

  it('starts no second write while one is under way, and does nothing for a note that has not failed', async () => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    const other = await newNote(store);
    let release: () => void = () => undefined;
    flaky.failNext = 1;
    store.queueContentUpdate(id, 'One at a time');
    await vi.advanceTimersByTimeAsync(500);
    await until(() => expect(ctx.handled()).toBe(1));
    // The retry's write is held at its COMMIT while the window gains the focus again and again.
    flaky.before = (at) => (at === 'commit' ? new Promise<void>((resolve) => (release = resolve)) : Promise.resolve());
    await vi.advanceTimersByTimeAsync(retryDelayMs(1));
    await until(() => expect(flaky.writes).toHaveLength(2));
    store.queueContentUpdate(other, 'Waits for its own timer');
    for (let i = 0; i < 3; i += 1) store.retryUnstoredNow();
    await until(() => expect(flaky.writes).toHaveLength(2));
    expect(await bodyOf(db, other)).toBe('Start\n');
    flaky.before = null;
    release();
    await until(async () => expect(await bodyOf(db, id)).toBe('One at a time'));
    expect(flaky.mostOpen).toBe(1);
    await vi.advanceTimersByTimeAsync(500);
    await until(async () => expect(await bodyOf(db, other)).toBe('Waits for its own timer'));
    expect(flaky.writes.map((write) => write.text)).toEqual(['One at a time', 'One at a time', 'Waits for its own timer']);
  });
});

describe('a flush while a failing write is under way', () => {
  // Another writer waits on the same write in flight before the flush does, and takes the text
  // that write puts back when it fails: the flush follows that writer's write too, and is never
  // done while the text is not stored.
  it.each<{ first: string; wait: (store: NotesStore, id: string) => Promise<unknown> | void }>([
    { first: "the editor's blur", wait: (store, id) => store.saveNow(id) },
    { first: 'another flush of the note', wait: (store, id) => store.flushContentUpdate(id) },
    { first: 'another close of the window', wait: (store) => store.flushOpenNote() },
  ])('after $first rejects while the disk refuses, and is done once the text is stored', async ({ wait }) => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    await store.openNote(id);
    flaky.failNext = 1000;
    store.queueContentUpdate(id, 'Not stored yet');
    await vi.advanceTimersByTimeAsync(500);
    await until(() => expect(ctx.handled()).toBe(1));
    // The retry's write is held at its COMMIT while the others come.
    let release: () => void = () => undefined;
    flaky.before = (at) => (at === 'commit' ? new Promise<void>((resolve) => (release = resolve)) : Promise.resolve());
    await vi.advanceTimersByTimeAsync(retryDelayMs(1));
    await until(() => expect(flaky.writes).toHaveLength(2));
    const first = Promise.resolve(wait(store, id)).catch(() => 'rejected');
    const close = store.flushOpenNote().then(
      () => 'done',
      () => 'rejected',
    );
    flaky.before = null;
    release();
    expect(await close).toBe('rejected');
    await first;
    expect(store.getState().unstoredNoteIds.has(id)).toBe(true);
    expect(await bodyOf(db, id)).toBe('Start\n');

    // With room again the next close stores the text.
    flaky.failNext = 0;
    await store.flushOpenNote();
    expect(await bodyOf(db, id)).toBe('Not stored yet');
    expect(store.getState().unstoredNoteIds.has(id)).toBe(false);
    expect(flaky.mostOpen).toBe(1);
  });
});

describe('newer text', () => {
  it.each([
    { when: 'typed while the failing write is under way', typedAfter: 'held' },
    { when: 'typed while the retry waits', typedAfter: 'failed' },
  ])('wins when $when', async ({ typedAfter }) => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    let release: () => void = () => undefined;
    flaky.failNext = 1;
    if (typedAfter === 'held')
      flaky.before = (at) => (at === 'commit' ? new Promise<void>((resolve) => (release = resolve)) : Promise.resolve());
    store.queueContentUpdate(id, 'Older');
    await vi.advanceTimersByTimeAsync(500);
    await until(() => expect(flaky.writes).toHaveLength(1));
    if (typedAfter === 'held') {
      store.queueContentUpdate(id, 'Newer');
      flaky.before = null;
      release();
    }
    await until(() => expect(ctx.handled()).toBe(1));
    if (typedAfter === 'failed') store.queueContentUpdate(id, 'Newer');
    await vi.advanceTimersByTimeAsync(500);
    await until(async () => expect(await bodyOf(db, id)).toBe('Newer'));
    await until(() => expect(store.getState().unstoredNoteIds.has(id)).toBe(false));
    // Nothing brings the older text back.
    await vi.advanceTimersByTimeAsync(60_000);
    expect(flaky.writes.map((write) => [write.text, write.outcome])).toEqual([
      ['Older', 'failed'],
      ['Newer', 'stored'],
    ]);
    expect(await bodyOf(db, id)).toBe('Newer');
    expect(flaky.mostOpen).toBe(1);
  });

  it('typed steadily after a failure is written 2 s after its first key, as any typing is', async () => {
    const ctx = setup();
    const { store, flaky, db } = ctx;
    const id = await newNote(store);
    flaky.failNext = 1;
    store.queueContentUpdate(id, 'Steady');
    await vi.advanceTimersByTimeAsync(500);
    await until(() => expect(ctx.handled()).toBe(1));
    // A key every 200 ms: the typing never pauses for 500 ms.
    let text = 'Steady';
    for (let ms = 0; ms < 2000; ms += 200) {
      text += 'k';
      store.queueContentUpdate(id, text);
      await vi.advanceTimersByTimeAsync(200);
    }
    await until(() => expect(flaky.writes).toHaveLength(2));
    expect(flaky.writes[1]?.text).toBe(text);
    await until(async () => expect(await bodyOf(db, id)).toBe(text));
  });
});

describe('the retries stop', () => {
  it('when the note is deleted for good meanwhile (in another window)', async () => {
    const ctx = setup();
    const { store, flaky } = ctx;
    const id = await newNote(store);
    flaky.failNext = 1000;
    store.queueContentUpdate(id, 'Goes with its note');
    await vi.advanceTimersByTimeAsync(500);
    await failThrough(ctx, 2);
    await until(() => expect(ctx.handled()).toBe(3));
    const elsewhere = testStore(host.adapter('note-elsewhere')).store;
    await elsewhere.softDelete(id);
    await elsewhere.permanentlyDelete(id);
    await until(() => expect(store.getState().unstoredNoteIds.has(id)).toBe(false));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(flaky.writes).toHaveLength(3);
  });
});
