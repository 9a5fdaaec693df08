// A note's text saved while its place's long list is still being read, on the real host: the save
// is stored at once and does not start a whole read of the list again (which would read every row
// of a long list a second time while the user types); the note is placed in the list once it is in.
// The readying of the first save does not read the whole list either. A long list read while a
// note is typed in reads its later pages and is put in only in pauses of the typing (each page's
// answer and putting the list in take frames of their own).

import { describe, expect, it, vi } from 'vitest';
import { LIST_PAGE_SIZE } from '../../feature/notes-crud/notesPages';
import { insertManyNotes } from '../../feature/notes-crud/testKit';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { withSelect } from '../../test/withSelect';
import { FIRST_PAGE_SIZE, LONG_LIST } from './loading';
import { TYPING_PAUSE_MS } from './typing';
import { cachedNote } from './moduleFunctions';
import { bodyOf, holdingWholeList, testStore } from './testKit';

const host = setUpSqlHost({ each: true });
/** Longer than the first screen: the list arrives in parts. */
const LISTED = FIRST_PAGE_SIZE + 200;

let base: PlatformAdapter;

/** The adapter that counts the transactions rolled back (the readying of a save rolls its own back). */
function countingRollbacks(adapter: PlatformAdapter) {
  const rollbacks = { count: 0 };
  const counted = new Proxy(adapter, {
    get(target, key, receiver) {
      const value = Reflect.get(target, key, receiver) as unknown;
      if (key !== 'rollbackTransaction' || typeof value !== 'function') return value;
      return (...args: unknown[]) => {
        rollbacks.count += 1;
        return (value as (...a: unknown[]) => unknown).apply(target, args);
      };
    },
  });
  return { adapter: counted, rollbacks };
}

async function openHeld() {
  base = host.adapter('main');
  await insertManyNotes(base, LISTED, 'listed');
  const { adapter, rollbacks } = countingRollbacks(base);
  const slow = holdingWholeList(adapter);
  const { store, saveFailures } = testStore(slow.adapter);
  await store.setView('archive');
  slow.hold();
  const whole = store.setView('notes');
  await vi.waitFor(() => expect(store.getState().notes).toHaveLength(FIRST_PAGE_SIZE));
  await vi.waitFor(() => expect(slow.reads.wholePages).toBe(1));
  return { store, saveFailures, rollbacks, ...slow, whole };
}

describe('a save while the list arrives', () => {
  it('is stored at once, reads no whole list again, and shows in the list once it is in', async () => {
    const { store, saveFailures, reads, release, whole } = await openHeld();
    const id = store.getState().notes[1]!.id;
    store.queueContentUpdate(id, 'Renamed while arriving\nbody');
    await store.flushContentUpdate(id);
    expect(await bodyOf(base, id)).toBe('Renamed while arriving\nbody');
    expect(store.getState().listArriving).toBe(true);
    // What reads the note right after the flush (the title its window takes) reads it as saved.
    expect(cachedNote(store.getState(), id)?.title).toBe('Renamed while arriving');

    release();
    await whole;
    // The list, once in, shows the note as saved.
    const [row] = await base.select('SELECT updated_at FROM entities WHERE id = ?', [id]);
    await vi.waitFor(
      async () => {
        expect(store.getState().notes.find((note) => note.id === id)?.updatedAt).toBe(row?.['updated_at']);
        expect((await store.noteRecordsOf([id]))[0]?.title).toBe('Renamed while arriving');
      },
      { timeout: 10_000 },
    );
    expect(store.getState().notes).toHaveLength(LISTED);
    expect(reads.wholePages).toBe(1);
    expect(saveFailures).toEqual([]);
  });

  it('the readying of the first save waits for the list and reads no whole list again', async () => {
    const { store, reads, rollbacks, release, whole } = await openHeld();
    const id = store.getState().notes[0]!.id;
    const warmed = store.warmSaves(id);
    // The save's statement is readied (read in a transaction rolled back at once) before the list is in.
    await vi.waitFor(() => expect(rollbacks.count).toBe(1));
    release();
    await whole;
    await warmed;
    expect(store.getState().notes).toHaveLength(LISTED);
    expect(reads.wholePages).toBe(1);
  });
});

describe('a long list that arrives while a note is typed in', () => {
  it('reads its later pages and is put in only in pauses of the typing, and every key typed meanwhile is saved', async () => {
    base = host.adapter('main');
    const count = LONG_LIST + 10;
    await insertManyNotes(base, count, 'long');
    const keys: number[] = [];
    // When each page of the whole list was asked for, and whether the last has come back.
    const pages: number[] = [];
    const read = { answered: 0, done: false };
    const watched = withSelect(base, async (call, sql, ...rest) => {
      const params = Array.isArray(rest[0]) ? (rest[0] as unknown[]) : [];
      const whole = sql.includes('page_part') && params.at(-1) === LIST_PAGE_SIZE;
      if (whole) pages.push(performance.now());
      const rows = await call(sql, ...rest);
      if (whole) read.answered += 1;
      if (whole && (rows as unknown[]).length < LIST_PAGE_SIZE) read.done = true;
      return rows;
    });
    const slow = holdingWholeList(watched);
    const { store, saveFailures } = testStore(slow.adapter);
    await store.setView('archive');
    slow.hold();
    const whole = store.setView('notes');
    await vi.waitFor(() => expect(store.getState().notes).toHaveLength(FIRST_PAGE_SIZE));
    const id = store.getState().notes[0]!.id;
    const firstShown = store.getState().notes.slice(1, 6);
    let text = 'Typed while arriving\n';
    const type = () => {
      text += 'x';
      keys.push(performance.now());
      store.queueContentUpdate(id, text);
    };
    // When the list is put in, and the last key before that.
    let put: { at: number; lastKey: number } | null = null;
    const stop = store.subscribe(() => {
      if (put === null && !store.getState().listArriving) put = { at: performance.now(), lastKey: keys.at(-1)! };
    });
    type();
    slow.release();
    // Keys keep coming, one at every turn of the page's tasks, until the first page is in and for
    // forty keys after it; then the typing stops and the rest of the list comes.
    for (let after = 0; after < 40;) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      type();
      if (read.answered > 0) after += 1;
    }
    await whole;
    stop();
    expect(read.done).toBe(true);
    expect(pages.length).toBeGreaterThan(1);
    // Every page after the first was asked for in a pause of the typing (on a machine so busy that
    // two keys come further apart than that pause, in that gap).
    const lastKeyBefore = (at: number) => keys.filter((key) => key < at).at(-1)!;
    for (const at of pages.slice(1)) expect(at - lastKeyBefore(at)).toBeGreaterThanOrEqual(TYPING_PAUSE_MS);
    expect(store.getState().listArriving).toBe(false);
    expect(put).not.toBeNull();
    expect(put!.at - put!.lastKey).toBeGreaterThanOrEqual(TYPING_PAUSE_MS);
    expect(store.getState().notes).toHaveLength(count);
    // The entries shown before, unchanged, are the very ones the whole list holds.
    store
      .getState()
      .notes.slice(1, 6)
      .forEach((note, index) => expect(note).toBe(firstShown[index]));
    await store.flushContentUpdate(id);
    expect(await bodyOf(base, id)).toBe(text);
    expect(saveFailures).toEqual([]);
    // Its card shows the saved text once the save's aftermath is read.
    await vi.waitFor(() => expect(store.getState().previews[id]?.text).toContain('xxx'));
  });
});
