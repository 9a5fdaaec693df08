// The records and previews of the cards on the real host: read with the first page, read by ids for
// the cards that show beyond it (one statement for the asks of a task, only the asked ids), read
// again after a change of this window or another, and dropped with the rows.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { insertManyNotes } from '../../feature/notes-crud/testKit';
import { setNotePinned, softDeleteNote, updateNoteContent } from '../../feature/notes-crud/notesRepository';
import { FIRST_PAGE_SIZE } from './loading';
import { recording, testStore, type Statement } from './testKit';
import { cachedNote } from './moduleFunctions';
import type { NotesStore } from './types';

let host: SqlHost;
let windows = 0;
/** Notes beyond the first page: their cards have no preview until they ask. */
let beyond: string[];

beforeAll(async () => {
  host = await startSqlHost();
  beyond = await insertManyNotes(host.adapter('main'), 3, 'old');
  for (const id of beyond)
    await host.adapter('main').execute('UPDATE entities SET body = ? WHERE id = ?', [`Old ${id}\nbody of ${id}`, id]);
  await insertManyNotes(host.adapter('main'), FIRST_PAGE_SIZE, 'new');
  await host.adapter('main').execute("UPDATE entities SET created_at = 2, updated_at = 2 WHERE id LIKE 'new-%'");
}, 60_000);
afterAll(async () => {
  await host.stop();
});

const previewReads = (statements: readonly Statement[]) => statements.filter((s) => s.sql.includes(' AS preview '));
const previewOf = (store: NotesStore, id: string) => store.getState().previews[id]?.text;

async function listedStore() {
  const recorder = recording(host.adapter('main'));
  const { store } = testStore(recorder.adapter);
  await store.setView('notes');
  return { store, statements: recorder.statements };
}

describe('the previews of the cards', () => {
  it('come with the first page, so that its first cards show whole', async () => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    const firstShown: (string | undefined)[] = [];
    const stop = store.subscribe(() => {
      const first = store.getState().notes[0];
      if (first !== undefined && firstShown.length === 0) firstShown.push(previewOf(store, first.id));
    });
    await store.setView('notes');
    stop();
    expect(firstShown).toEqual(['Bulk']);
    expect(previewReads(recorder.statements)).toHaveLength(1);
    const state = store.getState();
    expect(state.notes.map((n) => cachedNote(state, n.id)?.content)).not.toContain('Bulk');
  });

  it('are read for the asked ids only, the asks of one task in one statement, each once', async () => {
    const { store, statements } = await listedStore();
    const [a, b, c] = beyond as [string, string, string];
    expect(previewOf(store, a)).toBeUndefined();
    const before = previewReads(statements).length;

    store.showNotePreviews([a]);
    store.showNotePreviews([b, a]);
    await expect.poll(() => [previewOf(store, a), previewOf(store, b)]).toEqual([`Old ${a}\nbody of ${a}`, `Old ${b}\nbody of ${b}`]);
    const reads = previewReads(statements).slice(before);
    expect(reads).toHaveLength(1);
    expect(JSON.parse(String(reads[0]?.params[0]))).toEqual([a, b]);
    expect(previewOf(store, c)).toBeUndefined();

    store.showNotePreviews([a, b]);
    await host.settled();
    expect(previewReads(statements).slice(before)).toHaveLength(1);
  });

  it.each([
    [
      'another window edits a note',
      async (id: string) => {
        windows += 1;
        await updateNoteContent(host.adapter(`note-other${windows}`), 'device-b', id, `Old ${id}\nchanged elsewhere`);
      },
      (id: string) => `Old ${id}\nchanged elsewhere`,
    ],
    [
      'the editor saves a note',
      async (id: string, store: NotesStore) => {
        store.queueContentUpdate(id, `Old ${id}\ntyped here`);
        await store.flushContentUpdate(id);
      },
      (id: string) => `Old ${id}\ntyped here`,
    ],
  ])('follow a change: %s', async (_name, change, expected) => {
    const { store } = await listedStore();
    const id = beyond[2]!;
    store.showNotePreviews([id]);
    await expect.poll(() => previewOf(store, id)).toBeDefined();
    await change(id, store);
    await expect.poll(() => previewOf(store, id)).toBe(expected(id));
  });

  it('beyond the first page: the list holds entries, a card reads its record with its preview', async () => {
    const { store, statements } = await listedStore();
    const id = beyond[1]!;
    const entry = store.getState().notes.find((n) => n.id === id);
    expect(entry).toBeDefined();
    expect(Object.keys(entry!)).not.toContain('title');
    expect(cachedNote(store.getState(), id)).toBeNull();
    const before = previewReads(statements).length;

    store.showNotePreviews([id]);
    await expect.poll(() => cachedNote(store.getState(), id)?.title).toBe('Bulk');
    expect(previewOf(store, id)).toBe(`Old ${id}\nbody of ${id}`);
    expect(previewReads(statements).slice(before)).toHaveLength(1);
  });

  it("a card's record follows another window's change that makes the list be read whole", async () => {
    const { store } = await listedStore();
    const id = beyond[1]!;
    store.showNotePreviews([id]);
    await expect.poll(() => cachedNote(store.getState(), id)?.isPinned).toBe(false);
    windows += 1;
    await setNotePinned(host.adapter(`note-other${windows}`), 'device-b', id, true);
    await expect.poll(() => store.getState().notes[0]?.id).toBe(id);
    await expect.poll(() => cachedNote(store.getState(), id)?.isPinned).toBe(true);
    windows += 1;
    await setNotePinned(host.adapter(`note-other${windows}`), 'device-b', id, false);
    await expect.poll(() => cachedNote(store.getState(), id)?.isPinned).toBe(false);
  });

  it('the record of an open note beyond the first page is read with the list', async () => {
    const { store } = await listedStore();
    const id = beyond[1]!;
    await store.openNote(id);
    await store.refresh();
    await expect.poll(() => cachedNote(store.getState(), id)?.id).toBe(id);
    await store.closeTab(id);
  });

  it('are dropped with their rows', async () => {
    const { store } = await listedStore();
    const id = beyond[0]!;
    store.showNotePreviews([id]);
    await expect.poll(() => previewOf(store, id)).toBeDefined();
    windows += 1;
    await softDeleteNote(host.adapter(`note-other${windows}`), 'device-b', id);
    await expect.poll(() => store.getState().notes.some((n) => n.id === id)).toBe(false);
    expect(store.getState().previews[id]).toBeUndefined();
  });
});
