// A window asked to close while a note's text is not stored, on the real host with fake timers: an
// exit asks (the store's question), and the close goes on by itself once a retry stores the text;
// a hide goes at once and keeps the text, which the store goes on writing.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { bodyOf, flakySaves, testStore } from '../../stores/notes-store/testKit';
import { closeRequestHandler, type DirtyDrawingsDecision } from './closeRequestHandler';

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

describe('closing with a text not stored', () => {
  it.each(['exit', 'hide'] as const)('%s: the text is never dropped', async (mode) => {
    const flaky = flakySaves(host.adapter('main'));
    const { store } = testStore(flaky.adapter);
    const db = host.adapter('main');
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    await store.openNote(note.id);
    const calls: string[] = [];
    const handler = closeRequestHandler({
      flushOpenNote: () => store.flushOpenNote(),
      unstoredNoteIds: () => [...store.getState().unstoredNoteIds],
      askAboutUnstoredText: (ids) => store.askAboutUnstoredText('window', ids),
      dropUnstoredTexts: (ids) => store.dropUnstoredTexts(ids),
      resolveCloseMode: () => mode,
      hideWindow: async () => void calls.push('hide'),
      destroyWindow: async () => void calls.push('destroy'),
    });
    flaky.failNext = 1000;
    store.queueContentUpdate(note.id, 'Typed on a full disk');
    await vi.advanceTimersByTimeAsync(500);
    await until(() => expect(store.getState().unstoredNoteIds.has(note.id)).toBe(true));

    const closing = handler();
    if (mode === 'exit') {
      await until(() => expect(store.getState().unstoredQuestion?.kind).toBe('window'));
      expect(calls).toEqual([]);
    } else {
      await closing;
      expect(calls).toEqual(['hide']);
      expect(store.getState().unstoredQuestion).toBeNull();
    }
    expect(await bodyOf(db, note.id)).toBe('Start\n');

    // The disk takes writes again: the next retry stores the text, no key or close needed.
    flaky.failNext = 0;
    await vi.advanceTimersByTimeAsync(15_000);
    await closing;
    await until(async () => expect(await bodyOf(db, note.id)).toBe('Typed on a full disk'));
    expect(store.getState().unstoredQuestion).toBeNull();
    expect(calls).toEqual([mode === 'exit' ? 'destroy' : 'hide']);
    expect(flaky.mostOpen).toBe(1);
  });
});

/**
 * A main window whose notes store holds a note, and whose drawings question (`withDrawings`) is
 * answered by the test (`drawings.answer`); answers the close handler as the page installs it.
 */
async function exitPage({ withDrawings = true } = {}) {
  const flaky = flakySaves(host.adapter('main'));
  const { store } = testStore(flaky.adapter);
  const db = host.adapter('main');
  const note = (await store.createNote({ content: 'Start\n', contentType: 'text' })).id;
  await store.openNote(note);
  const calls: string[] = [];
  const drawings: { answer: ((decision: DirtyDrawingsDecision) => void) | null } = { answer: null };
  const handler = closeRequestHandler({
    flushOpenNote: () => store.flushOpenNote(),
    unstoredNoteIds: () => [...store.getState().unstoredNoteIds],
    askAboutUnstoredText: (ids) => store.askAboutUnstoredText('window', ids),
    dropUnstoredTexts: (ids) => store.dropUnstoredTexts(ids),
    resolveCloseMode: () => 'exit',
    destroyWindow: async () => void calls.push('destroy'),
    ...(withDrawings
      ? {
          confirmDirtyDrawings: () =>
            new Promise<DirtyDrawingsDecision>((resolve) => {
              calls.push('drawings?');
              drawings.answer = resolve;
            }),
          prepareDiscardAllDirtyDrawings: async () => async () => void calls.push('discardAll'),
        }
      : {}),
  });
  return { flaky, store, db, note, calls, drawings, handler };
}

type ExitPage = Awaited<ReturnType<typeof exitPage>>;

async function answerText({ store }: ExitPage, answer: 'keep' | 'discard') {
  await until(() => expect(store.getState().unstoredQuestion).not.toBeNull());
  store.answerUnstoredQuestion(store.getState().unstoredQuestion!.id, answer);
}

async function answerDrawings({ drawings }: ExitPage, decision: DirtyDrawingsDecision) {
  await until(() => expect(drawings.answer).not.toBeNull());
  drawings.answer!(decision);
  drawings.answer = null;
}

describe('an exit whose questions chain (a text not stored and unsaved drawings)', () => {
  // known: the text was refused before the close (its question comes first); otherwise the close's
  // own write of it is refused (the drawings' question comes first).
  it.each([
    { known: true, text: 'keep', drawings: null, closed: false },
    { known: true, text: 'discard', drawings: 'cancel', closed: false },
    { known: true, text: 'discard', drawings: 'discard-all', closed: true },
    { known: false, text: null, drawings: 'cancel', closed: false },
    { known: false, text: 'keep', drawings: 'discard-all', closed: false },
    { known: false, text: 'discard', drawings: 'discard-all', closed: true },
  ] as const)('text known: $known, text: $text, drawings: $drawings: closed $closed', async ({ known, text, drawings, closed }) => {
    const page = await exitPage();
    const { flaky, store, db, note, calls, handler } = page;
    flaky.failNext = 1000;
    store.queueContentUpdate(note, 'Typed on a full disk');
    if (known) {
      await vi.advanceTimersByTimeAsync(500);
      await until(() => expect(store.getState().unstoredNoteIds.has(note)).toBe(true));
    }
    const closing = handler();
    const answers = known ? [text, drawings] : [drawings, text];
    for (const answer of answers) {
      if (answer === 'keep' || answer === 'discard') await answerText(page, answer);
      else if (answer !== null) await answerDrawings(page, answer);
    }
    await closing;
    expect(store.getState().unstoredQuestion).toBeNull();
    expect(calls.includes('destroy')).toBe(closed);
    expect(calls.includes('discardAll')).toBe(closed);
    const tried = flaky.writes.length;
    if (closed) {
      flaky.failNext = 0;
      // Lost as chosen: nothing of it is written any more.
      expect(store.getState().unstoredNoteIds.size).toBe(0);
      await vi.advanceTimersByTimeAsync(60_000);
      expect(flaky.writes.length).toBe(tried);
      expect(await bodyOf(db, note)).toBe('Start\n');
    } else {
      // The window stays, and so does the text: marked, and stored by its retries once there is room.
      await vi.advanceTimersByTimeAsync(500);
      await until(() => expect(store.getState().unstoredNoteIds.has(note)).toBe(true));
      expect(store.unstoredTextsOf([note])).toEqual(['Typed on a full disk']);
      flaky.failNext = 0;
      await vi.advanceTimersByTimeAsync(15_000);
      await until(async () => expect(await bodyOf(db, note)).toBe('Typed on a full disk'));
      await until(() => expect(store.getState().unstoredNoteIds.size).toBe(0));
    }
  });
});

/** Types into the note on a full disk, whose writes are refused until they are 15 s apart. */
async function refusedForAWhile({ flaky, store, note }: ExitPage) {
  flaky.failNext = 1000;
  store.queueContentUpdate(note, 'Typed on a full disk');
  const failed = () => flaky.writes.filter((write) => write.outcome === 'failed').length;
  // The writes at 0.5 s and then 1, 2, 4 and 8 s apart: the next ones wait 15 s.
  await until(async () => {
    await vi.advanceTimersByTimeAsync(500);
    expect(failed()).toBeGreaterThanOrEqual(5);
  });
  expect(store.getState().unstoredNoteIds.has(note)).toBe(true);
}

describe('the texts a question waits on', () => {
  it('are written again every second while it is open: the question goes a second after room returns', async () => {
    const page = await exitPage({ withDrawings: false });
    const { flaky, store, db, note, handler } = page;
    await refusedForAWhile(page);
    const closing = handler();
    await until(() => expect(store.getState().unstoredQuestion).not.toBeNull());
    flaky.failNext = 0;
    await vi.advanceTimersByTimeAsync(1000);
    await until(() => expect(store.getState().unstoredQuestion).toBeNull());
    await closing;
    expect(await bodyOf(db, note)).toBe('Typed on a full disk');
  });

  it('are not piled on a write that hangs', async () => {
    const page = await exitPage({ withDrawings: false });
    const { flaky, store, db, note, handler } = page;
    await refusedForAWhile(page);
    const closing = handler();
    await until(() => expect(store.getState().unstoredQuestion).not.toBeNull());
    const tried = flaky.writes.length;

    let release: () => void = () => {};
    flaky.before = (stage) => (stage === 'commit' ? new Promise<void>((resolve) => (release = resolve)) : Promise.resolve());
    await vi.advanceTimersByTimeAsync(1000);
    await until(() => expect(flaky.writes.length).toBe(tried + 1));
    await vi.advanceTimersByTimeAsync(5000);
    flaky.before = null;
    flaky.failNext = 0;
    release();
    await until(() => expect(store.getState().unstoredQuestion).toBeNull());
    await closing;
    // The close waited for every write of the note: the one that hung was the only one.
    expect(flaky.writes.length).toBe(tried + 1);
    expect(flaky.mostOpen).toBe(1);
    expect(await bodyOf(db, note)).toBe('Typed on a full disk');
  });
});
