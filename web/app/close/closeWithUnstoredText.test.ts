// A window asked to close while a note's text is not stored stays open with the text and its
// mark (whether the close would exit or hide); the store keeps trying meanwhile, and once the text
// is in, the next close goes through. On the real host with fake timers.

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

describe('closing with a text not stored', () => {
  it.each(['exit', 'hide'] as const)('keeps the window (%s) until the text is in', async (mode) => {
    const flaky = flakySaves(host.adapter('main'));
    const { store } = testStore(flaky.adapter);
    const db = host.adapter('main');
    const note = await store.createNote({ content: 'Start\n', contentType: 'text' });
    await store.openNote(note.id);
    const calls: string[] = [];
    const handler = closeRequestHandler({
      flushOpenNote: () => store.flushOpenNote(),
      resolveCloseMode: () => mode,
      hideWindow: async () => void calls.push('hide'),
      destroyWindow: async () => void calls.push('destroy'),
    });
    flaky.failNext = 1000;
    store.queueContentUpdate(note.id, 'Typed on a full disk');
    await vi.advanceTimersByTimeAsync(500);
    await vi.waitFor(() => expect(store.getState().unstoredNoteIds.has(note.id)).toBe(true), { interval: 0 });

    await handler();
    expect(calls).toEqual([]);
    expect(store.getState().unstoredNoteIds.has(note.id)).toBe(true);
    expect(await bodyOf(db, note.id)).toBe('Start\n');

    // The disk takes writes again: the next retry stores the text, no key or close needed.
    const tried = flaky.writes.length;
    flaky.failNext = 0;
    await vi.advanceTimersByTimeAsync(15_000);
    await vi.waitFor(async () => expect(await bodyOf(db, note.id)).toBe('Typed on a full disk'), { interval: 0 });
    expect(flaky.writes.length).toBeGreaterThan(tried);
    await vi.waitFor(() => expect(store.getState().unstoredNoteIds.size).toBe(0), { interval: 0 });

    await handler();
    expect(calls).toEqual([mode === 'exit' ? 'destroy' : 'hide']);
    expect(flaky.mostOpen).toBe(1);
  });
});
