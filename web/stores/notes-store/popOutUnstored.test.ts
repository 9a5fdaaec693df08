// A note asked into a window on the real host with fake timers: its text stored first, it leaves
// its panel for the window; its text refused (just typed, or refused before), it stays where it
// is with its text pending, its "Not saved" mark and its retries, the user told why, and no window
// is to open. Moving it to a tab instead still says the failure to its caller.

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import * as notices from './saveFailureNotice';
import { bodyOf, flakySaves, testStore } from './testKit';
import type { NotesStore } from './types';

const host = setUpSqlHost();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const until = (check: () => void | Promise<void>) => vi.waitFor(check, { interval: 0 });
const shownNotes = (store: NotesStore) => store.getState().workspace.groups.flatMap((group) => group.tabs.map((tab) => tab.id));

type Disk = 'takes writes' | 'refuses the text just typed' | 'refused the text before';

describe('a note asked into a window', () => {
  it.each<[Disk, boolean]>([
    ['takes writes', true],
    ['refuses the text just typed', false],
    ['refused the text before', false],
  ])('the disk %s: goes to its window = %s', async (disk, goes) => {
    const told = vi.spyOn(notices, 'notifyStaysForUnstoredText').mockImplementation(() => undefined);
    const flaky = flakySaves(host.adapter('main'));
    const { store } = testStore(flaky.adapter, { getTabsEnabled: () => true });
    const db = host.adapter('main');
    const note = (await store.createNote({ content: 'Start\n', contentType: 'text' })).id;
    await store.openNoteInTab(note);

    const text = `Typed, the disk ${disk}`;
    if (disk !== 'takes writes') flaky.failNext = 1000;
    store.queueContentUpdate(note, text);
    if (disk === 'refused the text before') {
      await vi.advanceTimersByTimeAsync(500);
      await until(() => expect(store.getState().unstoredNoteIds.has(note)).toBe(true));
    }

    expect(await store.popOutNote(note, { toWindow: true })).toBe(goes);
    if (goes) {
      expect(await bodyOf(db, note)).toBe(text);
      expect(shownNotes(store)).not.toContain(note);
      expect(told).not.toHaveBeenCalled();
      return;
    }
    // It stays in its tab with its text, marked and written again; the user is told once.
    expect(told).toHaveBeenCalledTimes(1);
    expect(shownNotes(store)).toContain(note);
    expect(store.getState().windowedNoteIds).toEqual([]);
    expect(store.getState().unstoredNoteIds.has(note)).toBe(true);
    expect(store.unstoredTextsOf([note])).toEqual([text]);

    flaky.failNext = 0;
    await vi.advanceTimersByTimeAsync(15_000);
    await until(async () => expect(await bodyOf(db, note)).toBe(text));
    await until(() => expect(store.getState().unstoredNoteIds.size).toBe(0));
    // Once stored, it goes.
    expect(await store.popOutNote(note, { toWindow: true })).toBe(true);
    expect(shownNotes(store)).not.toContain(note);
  });

  it('taken out to become a tab of its own, a refused text still rejects', async () => {
    const flaky = flakySaves(host.adapter('main'));
    const { store } = testStore(flaky.adapter, { getTabsEnabled: () => true });
    const note = (await store.createNote({ content: 'Start\n', contentType: 'text' })).id;
    await store.openNote(note);
    flaky.failNext = 1000;
    store.queueContentUpdate(note, 'Typed');
    await expect(store.popOutNote(note, { toWindow: false })).rejects.toThrow();
    expect(shownNotes(store)).toContain(note);
  });
});
