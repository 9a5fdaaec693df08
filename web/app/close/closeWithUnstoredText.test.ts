// A window asked to close while a note's text is not stored, on the real host with fake timers: an
// exit asks (the store's question), and the close goes on by itself once a retry stores the text;
// a hide goes at once and keeps the text, which the store goes on writing.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { bodyOf, flakySaves, testStore } from '../../stores/notes-store/testKit';
import { closeRequestHandler } from './closeRequestHandler';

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
      askAboutUnstoredText: () => store.askAboutUnstoredText('window'),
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
