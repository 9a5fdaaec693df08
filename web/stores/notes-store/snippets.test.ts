// The snippets of a search's cards on the real host: the whole result crosses as its entries, the
// first page comes with its snippets, the cards beyond it read theirs as they show (the same
// snippets a whole search gives, the title line and the markup cut off), a change reads them
// again, and an answer for a search that was replaced meanwhile changes nothing.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { cardSnippet } from '../../domain/notes-place';
import { buildSearchRequest, searchNotes } from '../../domain/search';
import { updateNoteContent } from '../../feature/notes-crud/notesRepository';
import { FIRST_PAGE_SIZE } from './loading';
import { withSelect } from '../../test/withSelect';
import { recording, testStore, type Statement } from './testKit';
import { cachedNote } from './moduleFunctions';
import type { NotesStore } from './types';

let host: SqlHost;
let windows = 0;
const BEYOND = 5;

beforeAll(async () => {
  host = await startSqlHost();
  const { store } = testStore(host.adapter('main'));
  // Every note holds both words: "mars" goes through the full-text index, "ёж" (two letters) through LIKE.
  for (let i = 0; i < FIRST_PAGE_SIZE + BEYOND; i += 1)
    await store.createNote({ content: `Mars ёж ${i}\nthe mars body ёж ${i} and more words`, contentType: 'text' });
}, 60_000);
afterAll(async () => {
  await host.stop();
});

// A snippet read names its notes (json_each) and reads what their snippets are made of.
const snippetReads = (statements: readonly Statement[]) =>
  statements.filter((s) => s.sql.includes('json_each') && s.sql.includes('substr(n.body, 1, 600)'));
const wholeReads = (statements: readonly Statement[]) =>
  statements.filter((s) => s.sql.includes('n.id AS id') && s.sql.includes(' ORDER BY ') && !s.sql.includes(' LIMIT '));
const text = (parts: readonly { text: string }[] | undefined) => parts?.map((p) => p.text).join('');

/** What the cards of a note show after a whole search over the same request: body snippet (title line cut) and title snippet. */
async function expectedSnippets(query: string, id: string) {
  const found = (await searchNotes(host.adapter('main'), buildSearchRequest('notes', query, false))).find((r) => r.id === id);
  if (found === undefined) throw new Error(`${id} is not found by ${query}`);
  return { body: text(cardSnippet(found.snippetParts, found.content) ?? undefined), title: text(found.titleSnippetParts) };
}

const shown = (store: NotesStore, id: string) => ({
  body: text(store.getState().searchSnippets[id]),
  title: text(store.getState().searchTitleSnippets[id]),
});

async function searched(query: string) {
  const recorder = recording(host.adapter('main'));
  const { store } = testStore(recorder.adapter);
  await store.setSearchQuery('notes', query, false, {});
  const notes = store.getState().notes;
  return { store, statements: recorder.statements, first: notes[0]!.id, beyond: notes.slice(FIRST_PAGE_SIZE).map((n) => n.id) };
}

describe.each([
  ['a word of the full-text index', 'mars'],
  ['a short word', 'ёж'],
])('the snippets of %s', (_name, query) => {
  it('come with the first page; the whole result crosses as its entries', async () => {
    const { store, statements, first, beyond } = await searched(query);
    expect(beyond).toHaveLength(BEYOND);
    expect(shown(store, first)).toEqual(await expectedSnippets(query, first));
    expect(shown(store, first).body).toContain(query);
    // The cards beyond it wait for theirs (no entry yet) rather than show their previews.
    expect(store.getState().searchHasSnippets).toBe(true);
    for (const id of beyond) expect(shown(store, id)).toEqual({ body: undefined, title: undefined });
    const whole = wholeReads(statements);
    expect(whole).toHaveLength(1);
    expect(whole[0]!.sql).not.toContain('snippet(');
    expect(whole[0]!.sql).not.toContain('substr(n.body');
    // The records of the first page carry no text; those beyond it are read as their cards show.
    const state = store.getState();
    expect(state.notes.every((n) => (cachedNote(state, n.id)?.content ?? '') === '')).toBe(true);
    for (const id of beyond) expect(cachedNote(state, id)).toBeNull();
  });

  it('are read for the cards that show beyond it, the asks of one task in one statement, each once', async () => {
    const { store, statements, beyond } = await searched(query);
    const [a, b] = beyond as [string, string];
    store.showNotePreviews([a]);
    store.showNotePreviews([b, a]);
    await expect.poll(() => shown(store, a).body).toBeDefined();
    expect(shown(store, a)).toEqual(await expectedSnippets(query, a));
    expect(shown(store, b)).toEqual(await expectedSnippets(query, b));
    const reads = snippetReads(statements);
    expect(reads).toHaveLength(1);
    store.showNotePreviews([a, b]);
    await host.settled();
    expect(snippetReads(statements)).toHaveLength(1);
  });
});

describe('the snippets of the cards that show', () => {
  it('follow a change of the note: read again, the old ones shown until then', async () => {
    const { store, beyond } = await searched('mars');
    const id = beyond[1]!;
    store.showNotePreviews([id]);
    await expect.poll(() => shown(store, id).body).toBeDefined();
    windows += 1;
    await updateNoteContent(host.adapter(`note-other${windows}`), 'device-b', id, 'Changed\nnow the mars lander');
    await expect.poll(() => shown(store, id).body).toContain('now the');
    expect(shown(store, id)).toEqual(await expectedSnippets('mars', id));
  });

  it('of a replaced search are dropped, an answer that comes after it included', async () => {
    let release: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => (release = resolve));
    let held = 0;
    const adapter = withSelect(host.adapter('main'), async (call, sql, ...rest) => {
      const rows = call(sql, ...rest);
      if (sql.includes('json_each') && sql.includes('substr(n.body, 1, 600)') && held++ === 0) await gate;
      return rows;
    });
    const { store } = testStore(adapter);
    await store.setSearchQuery('notes', 'mars', false, {});
    const id = store.getState().notes[FIRST_PAGE_SIZE + 2]!.id;
    store.showNotePreviews([id]);
    await expect.poll(() => held).toBe(1);
    await store.setSearchQuery('notes', 'mars', false, {});
    release();
    await host.settled();
    expect(store.getState().notes[FIRST_PAGE_SIZE + 2]!.id).toBe(id);
    expect(shown(store, id)).toEqual({ body: undefined, title: undefined });
    store.showNotePreviews([id]);
    await expect.poll(() => shown(store, id).body).toBeDefined();
  });

  it('are none for a plain list', async () => {
    const { store } = await searched('mars');
    await store.setSearchQuery('notes', '', false, {});
    const id = store.getState().notes[FIRST_PAGE_SIZE]!.id;
    store.showNotePreviews([id]);
    await host.settled();
    expect(store.getState().searchSnippets).toEqual({});
    expect(store.getState().searchTitleSnippets).toEqual({});
    expect(store.getState().searchHasSnippets).toBe(false);
  });
});
