// A change of one note on the real host: the list takes the note's record in place (or lets it go,
// or takes it in) without reading the whole list, and ends exactly as a whole read of it would.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { cachedNote } from './moduleFunctions';
import { changeMarks } from './cachedRecords';
import { cachedIds } from './recordCache';
import { recording, testStore, type Statement } from './testKit';
import type { NotesStore, NotesView } from './types';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

// The list and search reads are the reads with an order; a read by id has none (a write may pick
// a row by an order, as a link's target is).
const listReads = (statements: readonly Statement[]) =>
  statements.filter((s) => s.sql.includes('ORDER BY') && !/^\s*(?:UPDATE|INSERT|DELETE)\b/.test(s.sql));
const ids = (store: NotesStore) => store.getState().notes.map((n) => n.id);

/** What a whole read of the view shows, and its counts. */
async function wholeRead(store: NotesStore, view: NotesView) {
  const { store: fresh } = testStore(host.adapter('main'));
  await fresh.setView(view);
  return { ids: ids(fresh), counts: fresh.getState().segmentCounts, titles: await titles(fresh) };
}

/** The titles the cards of the list show, in its order (the cached records, the others read). */
const titles = async (store: NotesStore) => (await store.noteRecordsOf(ids(store))).map((n) => n.title);

/** The cached records that are not the listed notes' records as they are now (none once settled). */
function staleCached(store: NotesStore): string[] {
  const state = store.getState();
  return cachedIds(state.noteCache).filter((id) => {
    const entry = state.notes.find((n) => n.id === id);
    return entry === undefined || changeMarks(entry) !== changeMarks(cachedNote(state, id)!);
  });
}

type Change = (store: NotesStore, id: string) => Promise<void>;

describe('one note changed', () => {
  it.each<[string, NotesView, Change, boolean]>([
    ['its colour', 'notes', (store, id) => store.setColor(id, 'teal'), false],
    ['trashed from the notes place', 'notes', (store, id) => store.softDelete(id), false],
    ['archived from the notes place', 'notes', (store, id) => store.setArchived(id, true), false],
    ['taken out of the archive', 'archive', (store, id) => store.setArchived(id, false), false],
    ['restored from the trash', 'trash', (store, id) => store.restore(id), false],
    ['pinned: it moves within the list, which is read whole', 'notes', (store, id) => store.setPinned(id, true), true],
  ])('%s', async (_name, view, change, readsWhole) => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    const notes = [];
    for (const word of ['Older', 'Middle', 'Newer']) notes.push(await store.createNote({ content: `${word}\nbody`, contentType: 'text' }));
    const target = notes[1]!;
    if (view === 'archive') await store.setArchived(target.id, true);
    if (view === 'trash') await store.softDelete(target.id);
    await store.setView(view);
    expect(ids(store)).toContain(target.id);
    const since = recorder.statements.length;
    await change(store, target.id);
    expect(listReads(recorder.statements.slice(since)).length > 0).toBe(readsWhole);
    const whole = await wholeRead(store, view);
    expect(ids(store)).toEqual(whole.ids);
    expect(await titles(store)).toEqual(whole.titles);
    expect(store.getState().segmentCounts).toEqual(whole.counts);
    // The cache holds no record of a note gone from the list, nor an earlier one of a listed note.
    await expect.poll(() => staleCached(store)).toEqual([]);
  });

  it('restored while the notes place is shown, joins it where its creation puts it', async () => {
    const { store } = testStore(host.adapter('main'));
    const first = await store.createNote({ content: 'Back again\nbody', contentType: 'text' });
    await store.createNote({ content: 'Created after\nbody', contentType: 'text' });
    await store.softDelete(first.id);
    await store.setView('notes');
    expect(ids(store)).not.toContain(first.id);
    await store.restore(first.id);
    const whole = await wholeRead(store, 'notes');
    expect(ids(store)).toContain(first.id);
    expect(ids(store)).toEqual(whole.ids);
    expect(store.getState().segmentCounts).toEqual(whole.counts);
  });
});
