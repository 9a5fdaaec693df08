// A search's whole result on the real host: read as its notes' row keys in order with the place
// counts, then as entries in windows of those keys. The list and the counts are those of the whole
// search read at once, and the text conditions run over the bodies once for the whole result.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { buildSearchRequest, countNotesByPlace, searchListedNotes } from '../../domain/search';
import { FIRST_PAGE_SIZE } from './loading';
import { recording, testStore, type Statement } from './testKit';
import type { NotesSearchOptions, NotesView } from './types';

let host: SqlHost;

beforeAll(async () => {
  host = await startSqlHost();
  const { store } = testStore(host.adapter('main'));
  // Every note holds "ёж" (two letters: LIKE) and "mars" (a common word of the full-text index);
  // one in twenty a rare word; one in ten is archived, one in seven sky blue.
  for (let i = 0; i < FIRST_PAGE_SIZE + 40; i += 1) {
    const rare = i % 20 === 3 ? ' xylophonist' : '';
    const note = await store.createNote({
      content: `Mars ёж ${i}\nthe mars body ёж ${i}${rare} ${'mars '.repeat(i % 5)}`,
      contentType: 'text',
    });
    if (i % 10 === 4) await store.setArchived(note.id, true);
    if (i % 7 === 2) await store.setColor(note.id, 'sky');
  }
  // An empty note never changed: listed by no search.
  await store.createNote({ content: '', contentType: 'text' });
}, 120_000);
afterAll(async () => {
  await host.stop();
});

/** Statements that run the text's conditions over the bodies: LIKE patterns or the full-text match. */
const textPasses = (statements: readonly Statement[]) => statements.filter((s) => / LIKE |MATCH \?/.test(s.sql));
const countReads = (statements: readonly Statement[]) => statements.filter((s) => s.sql.includes('notes_count'));

describe("a search's whole result", () => {
  it.each<[string, NotesView, string, NotesSearchOptions]>([
    ['two letters', 'notes', 'ёж', {}],
    ['a common word', 'notes', 'mars', {}],
    ['a rare word', 'notes', 'xylophonist', {}],
    ['two letters with a colour chip', 'notes', 'ёж', { colorKeys: ['sky'] }],
    ['a common word with the archive', 'notes', 'mars', { includeArchive: true }],
    ['a common word in the archive', 'archive', 'mars', {}],
    ['two letters by title', 'notes', 'ёж', { sortOverride: { sortBy: 'title', sortDirection: 'asc' } }],
    ['a colour chip alone', 'notes', '', { colorKeys: ['sky'] }],
    ['two letters in the trash', 'trash', 'ёж', {}],
  ])('%s: the same notes in the same order and the same counts as the search read whole', async (_name, view, query, options) => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    await store.setView(view);
    const since = recorder.statements.length;
    await store.setSearchQuery(view, query, false, options);
    const request = buildSearchRequest(view, query, false, options);
    const expected = (await searchListedNotes(host.adapter('main'), request)).map((note) => note.id);
    expect(store.getState().notes.map((note) => note.id)).toEqual(expected);
    expect(store.getState().isLoading).toBe(false);
    const counts = view === 'trash' ? null : await countNotesByPlace(host.adapter('main'), request);
    expect(store.getState().segmentCounts).toEqual(counts);
    // The first page, then the whole result's keys with the counts: the text's conditions run
    // twice in all, and no count of their own.
    const during = recorder.statements.slice(since);
    expect(countReads(during)).toEqual([]);
    if (query !== '') expect(textPasses(during)).toHaveLength(2);
  });

  it('shows its counts only once its first page is in', async () => {
    const recorder = recording(host.adapter('main'));
    const { store } = testStore(recorder.adapter);
    await store.setView('notes');
    const plain = store.getState().segmentCounts;
    const seen: { length: number; counts: unknown }[] = [];
    const stop = store.subscribe(() => {
      const { notes, segmentCounts } = store.getState();
      const last = seen.at(-1);
      if (last?.length !== notes.length || last.counts !== segmentCounts) seen.push({ length: notes.length, counts: segmentCounts });
    });
    await store.setSearchQuery('notes', 'ёж', false, {});
    stop();
    const whole = store.getState().notes.length;
    expect(whole).toBeGreaterThan(FIRST_PAGE_SIZE);
    expect(seen.find((s) => s.length === FIRST_PAGE_SIZE)?.counts).toEqual(plain);
    expect(seen.at(-1)).toEqual({
      length: whole,
      counts: await countNotesByPlace(host.adapter('main'), buildSearchRequest('notes', 'ёж', false)),
    });
  });
});
