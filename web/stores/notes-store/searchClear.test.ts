// Clearing a search on the real host: the plain list shown before it comes back without a read
// (its entries and their index as they were) when nothing changed meanwhile, and is read again
// when anything did.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { updateNoteContent } from '../../feature/notes-crud/notesRepository';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { recording, testStore, type Statement } from './testKit';
import { cachedNote } from './moduleFunctions';
import type { NotesStore } from './types';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
});
afterAll(async () => {
  await host.stop();
});

const listReads = (statements: readonly Statement[]) => statements.filter((s) => s.sql.includes('ORDER BY'));

type During = (store: NotesStore, id: string) => Promise<void>;

describe('clearing a search', () => {
  it.each<[string, During, boolean]>([
    ['with nothing changed meanwhile shows the list shown before, unread', async () => undefined, false],
    [
      'after a save meanwhile reads the list again',
      async (store, id) => {
        store.queueContentUpdate(id, 'Saved during the search\n');
        await store.flushContentUpdate(id);
      },
      true,
    ],
    [
      "after another window's change meanwhile reads the list again",
      async (store, id) => {
        const other = host.adapter('note-other');
        await updateNoteContent(other, 'dev-2', id, 'Changed elsewhere\n');
        await host.settled();
      },
      true,
    ],
  ])('%s', async (_name, during, readsAgain) => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    const note = await store.createNote({ content: 'Plain\nwombat', contentType: 'text' });
    // Listed, but not found: the search shows another list.
    await store.createNote({ content: 'Elsewhere\nnothing here', contentType: 'text' });
    await store.setView('notes');
    const { notes, listedById } = store.getState();
    const before = { ids: notes.map((n) => n.id), counts: store.getState().segmentCounts };
    await store.setSearchQuery('notes', 'wombat', false, {});
    expect(store.getState().notes.map((n) => n.id)).toContain(note.id);
    await during(store, note.id);
    const since = recorder.statements.length;
    await store.setSearchQuery('notes', '', false, {});
    expect(listReads(recorder.statements.slice(since)).length > 0).toBe(readsAgain);
    expect(store.getState().notes.map((n) => n.id)).toEqual(before.ids);
    expect(store.getState().segmentCounts).toEqual(before.counts);
    expect(store.getState().isLoading).toBe(false);
    // Unread, the list comes back as it was: its very entries and their index, nothing made again.
    expect(store.getState().notes === notes && store.getState().listedById === listedById).toBe(!readsAgain);
    const title = cachedNote(store.getState(), note.id)?.title;
    expect(title === 'Plain').toBe(!readsAgain);
  });

  it("that ends in another place shows that place's list, read", async () => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    await store.setView('notes');
    await store.setSearchQuery('notes', 'wombat', false, {});
    const since = recorder.statements.length;
    await store.setSearchQuery('archive', '', false, {});
    expect(listReads(recorder.statements.slice(since)).length).toBeGreaterThan(0);
    const { store: fresh } = testStore(host.adapter('main'));
    await fresh.setView('archive');
    expect(store.getState().notes.map((n) => n.id)).toEqual(fresh.getState().notes.map((n) => n.id));
  });
});
