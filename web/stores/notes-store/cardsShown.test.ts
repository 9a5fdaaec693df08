// A long scroll on the real host: the notes whose cards left the screen keep their records,
// previews and snippets only while they are among those that left last; older ones give them back
// and read them again when a card of theirs shows again. Open notes keep their records, and an
// answer that comes after its note gave back is dropped.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { insertManyNotes } from '../../feature/notes-crud/testKit';
import { GIVE_BACK_BATCH, KEPT_OFF_SCREEN } from './cardsShown';
import { cachedNote } from './moduleFunctions';
import { recording, testStore, type Statement } from './testKit';
import type { NotesStore } from './types';

let host: SqlHost;
const NOTES = KEPT_OFF_SCREEN + GIVE_BACK_BATCH + 300;
const SCREEN = 20;

beforeAll(async () => {
  host = await startSqlHost();
  await insertManyNotes(host.adapter('main'), NOTES, 'long');
}, 60_000);
afterAll(async () => {
  await host.stop();
});

const previewReads = (statements: readonly Statement[]) => statements.filter((s) => s.sql.includes(' AS preview '));
const held = (store: NotesStore) => Object.keys(store.getState().previews).length;

async function listed(search?: string) {
  const recorder = recording(host.adapter('main'));
  const { store } = testStore(recorder.adapter);
  if (search === undefined) await store.setView('notes');
  else await store.setSearchQuery('notes', search, false, {});
  const ids = store.getState().notes.map((n) => n.id);
  expect(ids).toHaveLength(NOTES);
  return { store, statements: recorder.statements, ids };
}

/** Shows the ids a screen at a time as a grid's cards do (one ask each), each screen whole before it leaves. */
async function scroll(store: NotesStore, ids: readonly string[], whole: (id: string) => boolean) {
  for (let at = 0; at < ids.length; at += SCREEN) {
    const screen = ids.slice(at, at + SCREEN);
    const leaves = screen.map((id) => store.showNotePreviews([id]));
    await expect.poll(() => screen.every(whole)).toBe(true);
    for (const leave of leaves) leave();
  }
  await host.settled();
}

const withPreview = (store: NotesStore) => (id: string) =>
  store.getState().previews[id] !== undefined && cachedNote(store.getState(), id) !== null;

describe('the cards a long scroll passed', () => {
  it('keep what they read only among the notes that left last; a note shown again reads it again', async () => {
    const { store, statements, ids } = await listed();
    await scroll(store, ids, withPreview(store));

    expect(held(store)).toBeLessThanOrEqual(KEPT_OFF_SCREEN + GIVE_BACK_BATCH);
    const [first] = ids as [string];
    expect(store.getState().previews[first]).toBeUndefined();
    expect(cachedNote(store.getState(), first)).toBeNull();
    for (const id of ids.slice(-KEPT_OFF_SCREEN)) expect(withPreview(store)(id)).toBe(true);

    const before = previewReads(statements).length;
    const leave = store.showNotePreviews([first]);
    await expect.poll(() => withPreview(store)(first)).toBe(true);
    expect(
      previewReads(statements)
        .slice(before)
        .map((s) => JSON.parse(String(s.params[0]))),
    ).toEqual([[first]]);
    leave();
  });

  it('an open note keeps its record when its card gives back', async () => {
    const { store, ids } = await listed();
    const open = ids[ids.length - 1]!;
    await store.openNote(open);
    await scroll(store, [open, ...ids.slice(0, -1)], withPreview(store));
    expect(store.getState().previews[open]).toBeUndefined();
    expect(cachedNote(store.getState(), open)?.id).toBe(open);
    await store.closeTab(open);
  });

  it('an answer that comes after its note gave back is dropped', async () => {
    const { store, ids } = await listed();
    const late = ids[ids.length - 1]!;
    // Its card shows and leaves, then enough others pass within the same task that it gives back
    // while its read (gathered with theirs) is on its way.
    store.showNotePreviews([late])();
    for (const id of ids.slice(0, KEPT_OFF_SCREEN + GIVE_BACK_BATCH + 1)) store.showNotePreviews([id])();
    await host.settled();
    await expect.poll(() => held(store)).toBeGreaterThan(0);
    expect(store.getState().previews[late]).toBeUndefined();
    expect(cachedNote(store.getState(), late)).toBeNull();
    expect(held(store)).toBeLessThanOrEqual(KEPT_OFF_SCREEN + GIVE_BACK_BATCH);
  });

  it('under a search: the snippets give back with the records, and are read again', async () => {
    // Two letters: the notes were written without their full-text rows, and LIKE finds them.
    const { store, ids } = await listed('ul');
    const snippetShown = (id: string) => store.getState().searchSnippets[id] !== undefined && withPreview(store)(id);
    await scroll(store, ids, snippetShown);
    const [first] = ids as [string];
    expect(store.getState().searchSnippets[first]).toBeUndefined();
    expect(Object.keys(store.getState().searchSnippets).length).toBeLessThanOrEqual(KEPT_OFF_SCREEN + GIVE_BACK_BATCH);
    const leave = store.showNotePreviews([first]);
    await expect.poll(() => snippetShown(first)).toBe(true);
    leave();
  });
});
