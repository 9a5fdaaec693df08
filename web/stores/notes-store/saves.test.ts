// The save pipeline on the real host with fake timers: debounce, flush, chained writes, and a
// failed write that never loses the text.

import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { cachedNote } from './moduleFunctions';
import { bodyOf, bodyWrites, DEVICE, recording, switchable, testStore } from './testKit';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});
afterEach(() => {
  vi.useRealTimers();
});

/**
 * A store on an adapter of its own, recording statements. Every store here is a "main" page: a
 * store hears only its own adapter's commits and ignores the events of its own label, so the
 * stores of earlier tests stay out of the way.
 */
function setup() {
  const base = host.adapter('main');
  const switches = switchable(base);
  const recorder = recording(switches.adapter);
  const { store, saveFailures } = testStore(recorder.adapter);
  return { store, saveFailures, switches, statements: recorder.statements, db: base };
}

async function newNote(store: ReturnType<typeof setup>['store']) {
  return store.createNote({ content: 'Start\n', contentType: 'text' });
}

describe('queueContentUpdate', () => {
  it('writes once, 500 ms after the last of three quick changes, with the last text', async () => {
    const { store, statements, db } = setup();
    const note = await newNote(store);
    const before = bodyWrites(statements).length;
    store.queueContentUpdate(note.id, 'One');
    await vi.advanceTimersByTimeAsync(200);
    store.queueContentUpdate(note.id, 'One two');
    await vi.advanceTimersByTimeAsync(200);
    store.queueContentUpdate(note.id, 'One two three');
    await vi.advanceTimersByTimeAsync(499);
    expect(bodyWrites(statements).length).toBe(before);
    await vi.advanceTimersByTimeAsync(1);
    await store.flushContentUpdate(note.id);
    expect(bodyWrites(statements).length).toBe(before + 1);
    expect(await bodyOf(db, note.id)).toBe('One two three');
  });

  it('saves a steady typist 2 s after the first unsaved change, and again 2 s after the next one', async () => {
    const { store, statements, db } = setup();
    const note = await newNote(store);
    const before = bodyWrites(statements).length;
    // A key every 200 ms: the pause never reaches 500 ms.
    const typed = (ms: number) => `Steady ${'k'.repeat(ms / 200 + 1)}`;
    const typeUntil = async (from: number, to: number) => {
      for (let ms = from; ms < to; ms += 200) {
        store.queueContentUpdate(note.id, typed(ms));
        await vi.advanceTimersByTimeAsync(200);
      }
    };
    await typeUntil(0, 1800);
    store.queueContentUpdate(note.id, typed(1800));
    await vi.advanceTimersByTimeAsync(199);
    expect(bodyWrites(statements).length).toBe(before);
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(async () => expect(await bodyOf(db, note.id)).toBe(typed(1800)));
    expect(bodyWrites(statements).length).toBe(before + 1);

    // The next wait starts with the next key, at 2 s.
    await typeUntil(2000, 4000);
    await vi.waitFor(async () => expect(await bodyOf(db, note.id)).toBe(typed(3800)));
    expect(bodyWrites(statements).length).toBe(before + 2);

    // A pause after the last key still saves 500 ms later, once.
    store.queueContentUpdate(note.id, 'Steady end');
    await vi.advanceTimersByTimeAsync(500);
    await vi.waitFor(async () => expect(await bodyOf(db, note.id)).toBe('Steady end'));
    await vi.advanceTimersByTimeAsync(2000);
    await store.flushContentUpdate(note.id);
    expect(bodyWrites(statements).length).toBe(before + 3);
  }, 30_000);

  it('flush writes at once and cancels the timer', async () => {
    const { store, statements, db } = setup();
    const note = await newNote(store);
    const before = bodyWrites(statements).length;
    store.queueContentUpdate(note.id, 'Flushed');
    await store.flushContentUpdate(note.id);
    expect(await bodyOf(db, note.id)).toBe('Flushed');
    await vi.advanceTimersByTimeAsync(1000);
    expect(bodyWrites(statements).length).toBe(before + 1);
  });

  it('chains the writes of one note: the later text lands last', async () => {
    const { store, db } = setup();
    const note = await newNote(store);
    store.queueContentUpdate(note.id, 'First');
    const first = store.flushContentUpdate(note.id);
    store.queueContentUpdate(note.id, 'Second');
    const second = store.flushContentUpdate(note.id);
    await Promise.all([first, second]);
    expect(await bodyOf(db, note.id)).toBe('Second');
  });

  it('refreshes the list and cache after a save', async () => {
    const { store } = setup();
    await store.setView('notes');
    const note = await newNote(store);
    store.queueContentUpdate(note.id, 'Renamed title\nbody');
    await store.flushContentUpdate(note.id);
    expect(cachedNote(store.getState(), note.id)?.title).toBe('Renamed title');
  });
});

describe('the list after a save', () => {
  // The list and search reads are the statements with an order; a read by id has none.
  const ordered = (statements: readonly { sql: string }[]) => statements.filter((s) => s.sql.includes('ORDER BY'));

  it("takes the saved note's fresh record in its place, without reading the list again", async () => {
    const { store, statements } = setup();
    const note = await newNote(store);
    await store.setView('notes');
    const before = store.getState().notes.map((n) => n.id);
    expect(before).toContain(note.id);
    const since = statements.length;
    store.queueContentUpdate(note.id, 'Renamed title\nbody');
    await store.flushContentUpdate(note.id);
    expect(ordered(statements.slice(since))).toEqual([]);
    const { notes } = store.getState();
    expect(notes.map((n) => n.id)).toEqual(before);
    expect(cachedNote(store.getState(), note.id)?.title).toBe('Renamed title');
  });

  it("puts a new note in the list at its first text, after the pinned notes, with the place's counts", async () => {
    const { store, statements } = setup();
    const pinned = await newNote(store);
    await store.setPinned(pinned.id, true);
    await store.setView('notes');
    const countsBefore = store.getState().segmentCounts?.notes ?? 0;
    const since = statements.length;
    const note = await store.createNote({ content: '\n', contentType: 'text' });
    expect(store.getState().notes.map((n) => n.id)).not.toContain(note.id);
    store.queueContentUpdate(note.id, 'First words\n');
    await store.flushContentUpdate(note.id);
    expect(ordered(statements.slice(since))).toEqual([]);
    const { notes, segmentCounts } = store.getState();
    const firstUnpinned = notes.findIndex((n) => !n.isPinned);
    expect(notes[firstUnpinned]?.id).toBe(note.id);
    expect(cachedNote(store.getState(), notes[firstUnpinned]?.id)?.title).toBe('First words');
    expect(notes.map((n) => n.id)).toContain(pinned.id);
    expect(segmentCounts?.notes).toBe(countsBefore + 1);
    // The whole list, read again, agrees.
    const shown = notes.map((n) => n.id);
    await store.setView('trash');
    await store.setView('notes');
    expect(store.getState().notes.map((n) => n.id)).toEqual(shown);
  });

  it('reads an explicit order by change again: the saved note moves to its head', async () => {
    const { store, statements } = setup();
    const older = await newNote(store);
    await newNote(store);
    await store.setSearchQuery('notes', '', false, { sortOverride: { sortBy: 'updated_at', sortDirection: 'desc' } });
    // Pinned notes (of the other checks here) come first in any order.
    const head = () => store.getState().notes.find((n) => !n.isPinned)?.id;
    expect(head()).not.toBe(older.id);
    const since = statements.length;
    store.queueContentUpdate(older.id, 'Touched again\n');
    await store.flushContentUpdate(older.id);
    expect(ordered(statements.slice(since)).length).toBeGreaterThan(0);
    expect(head()).toBe(older.id);
  });

  it('runs a search again, whose hits follow the text', async () => {
    const { store, statements } = setup();
    const note = await newNote(store);
    await store.setSearchQuery('notes', 'quokka', false, {});
    expect(store.getState().notes.map((n) => n.id)).not.toContain(note.id);
    const since = statements.length;
    store.queueContentUpdate(note.id, 'Start\nthe quokka');
    await store.flushContentUpdate(note.id);
    expect(ordered(statements.slice(since)).length).toBeGreaterThan(0);
    expect(store.getState().notes.map((n) => n.id)).toContain(note.id);
  });
});

describe('a timer-started save that fails', () => {
  it('keeps the text pending, reports it, and the next flush writes it', async () => {
    const { store, saveFailures, switches, db } = setup();
    const note = await newNote(store);
    switches.failWrites = true;
    store.queueContentUpdate(note.id, 'Precious text');
    await vi.advanceTimersByTimeAsync(500);
    await vi.waitFor(() => expect(saveFailures).toHaveLength(1));
    expect(saveFailures[0]).toEqual({ noteId: note.id, message: 'disk I/O error (test)' });
    expect(await bodyOf(db, note.id)).toBe('Start\n');

    switches.failWrites = false;
    await store.flushContentUpdate(note.id);
    expect(await bodyOf(db, note.id)).toBe('Precious text');
  });

  it('a flush that fails again rejects to its caller and still keeps the text', async () => {
    const { store, switches, db } = setup();
    const note = await newNote(store);
    switches.failWrites = true;
    store.queueContentUpdate(note.id, 'Keep me');
    await vi.advanceTimersByTimeAsync(500);
    await expect(store.flushContentUpdate(note.id)).rejects.toThrow('disk I/O error (test)');
    switches.failWrites = false;
    await store.flushAllContentUpdates();
    expect(await bodyOf(db, note.id)).toBe('Keep me');
  });

  it('does not bring the failed text back over newer text', async () => {
    const { store, saveFailures, switches, db } = setup();
    const note = await newNote(store);
    switches.failWrites = true;
    store.queueContentUpdate(note.id, 'Old');
    await vi.advanceTimersByTimeAsync(500);
    store.queueContentUpdate(note.id, 'Newer');
    await vi.waitFor(() => expect(saveFailures).toHaveLength(1));
    switches.failWrites = false;
    await vi.advanceTimersByTimeAsync(500);
    await store.flushContentUpdate(note.id);
    expect(await bodyOf(db, note.id)).toBe('Newer');
  });

  it('is written by the window close path', async () => {
    const { store, switches, db } = setup();
    const note = await newNote(store);
    await store.openNote(note.id);
    switches.failWrites = true;
    store.queueContentUpdate(note.id, 'Closing text');
    await vi.advanceTimersByTimeAsync(500);
    switches.failWrites = false;
    await store.flushOpenNote();
    expect(await bodyOf(db, note.id)).toBe('Closing text');
  });
});

describe('a flush without pending text', () => {
  it('waits for the write in flight', async () => {
    const { store, db } = setup();
    const note = await newNote(store);
    store.queueContentUpdate(note.id, 'In flight');
    await vi.advanceTimersByTimeAsync(500);
    await store.flushContentUpdate(note.id);
    expect(await bodyOf(db, note.id)).toBe('In flight');
  });

  it('does nothing for a note with nothing to write', async () => {
    const { store } = setup();
    await expect(store.flushContentUpdate('no-such-note')).resolves.toBeUndefined();
  });

  it('writes with the page device id', async () => {
    const { store, db } = setup();
    const note = await newNote(store);
    store.queueContentUpdate(note.id, 'Device');
    await store.flushContentUpdate(note.id);
    const rows = await db.select('SELECT device_id FROM entities WHERE id = ?', [note.id]);
    expect(rows[0]?.['device_id']).toBe(DEVICE);
  });
});
