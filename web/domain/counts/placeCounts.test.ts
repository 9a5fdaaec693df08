import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import type { DrawingQuery } from '../drawings/query';
import type { SearchRequest } from '../search/request';
import { insertEntity, insertEntityTag, insertTag } from '../purge/testRows';
import { runInTransaction } from '../db/transaction';
import { countOf, countPlaceDictionary, type DictionaryCounts, type DictionarySet } from './placeCounts';
import { createDictionaryCountsStore } from './store';

const host = setUpSqlHost({ each: true });

afterEach(() => {
  vi.restoreAllMocks();
});

const plain = (counts: DictionaryCounts) => ({ tags: Object.fromEntries(counts.tags), colors: Object.fromEntries(counts.colors) });
const notes = (query: Partial<SearchRequest> = {}): DictionarySet => ({ kind: 'note', query: { view: 'notes', queryText: '', ...query } });
const drawings = (query: DrawingQuery): DictionarySet => ({ kind: 'drawing', query });

/**
 * Tags A and B over notes:
 *   n1 A B mint | n2 A sky | n3 B mint | n4 mint (its A link removed) | n5 archived A | n6 trashed A
 *   n7 an untouched empty mint note (never counted) | n8 a conflict copy A mint
 */
async function seedNotes(main: HostAdapter) {
  const A = await insertTag(main, { id: 'A' });
  const B = await insertTag(main, { id: 'B' });
  const note = (id: string, color: string, extra: Parameters<typeof insertEntity>[2] = {}) =>
    insertEntity(main, 'note', { id, color, ...extra });
  await note('n1', 'mint');
  await note('n2', 'sky');
  await note('n3', 'mint');
  await note('n4', 'mint');
  await note('n5', 'default');
  await main.execute("UPDATE entities SET is_archived = 1 WHERE id = 'n5'");
  await note('n6', 'default', { trashedAt: 1 });
  await note('n7', 'mint', { body: '' });
  await note('n8', 'mint', { conflictCopy: true });
  for (const [entity, tag] of [
    ['n1', A],
    ['n1', B],
    ['n2', A],
    ['n3', B],
    ['n5', A],
    ['n6', A],
    ['n8', A],
  ] as const) {
    await insertEntityTag(main, entity, tag);
  }
  await insertEntityTag(main, 'n4', A, { deletedAt: 5 });
}

describe('countPlaceDictionary', () => {
  it.each([
    ['no chips', notes(), { A: 2, B: 2 }, { mint: 3, sky: 1 }],
    // Any tag: chip B shows the rows carrying B under the other conditions, not A and B.
    ['tag A, any match', notes({ tagIds: ['A'], tagMatch: 'any' }), { A: 2, B: 2 }, { mint: 1, sky: 1 }],
    // All tags: the counts narrow with the chosen tag.
    ['tag A, all match', notes({ tagIds: ['A'], tagMatch: 'all' }), { A: 2, B: 1 }, { mint: 1, sky: 1 }],
    ['colour sky', notes({ colorKeys: ['sky'] }), { A: 1 }, { mint: 3, sky: 1 }],
    ['colour mint with tag B', notes({ colorKeys: ['mint'], tagIds: ['B'] }), { A: 1, B: 2 }, { mint: 2 }],
    ['the archive', notes({ view: 'archive' }), { A: 1 }, { default: 1 }],
    ['the trash', notes({ view: 'trash' }), { A: 1 }, { default: 1 }],
    ['a short search word', notes({ queryText: 'n2' }), { A: 1 }, { sky: 1 }],
  ])('notes, %s', async (_case, set, tags, colors) => {
    const main = host.adapter();
    await seedNotes(main);
    expect(plain(await countPlaceDictionary(main, set))).toEqual({ tags, colors });
  });

  it('counts nothing for a windows list without ids', async () => {
    const main = host.adapter();
    await seedNotes(main);
    const select = vi.spyOn(main, 'select');
    expect(plain(await countPlaceDictionary(main, notes({ view: 'windows', windowedNoteIds: [] })))).toEqual({ tags: {}, colors: {} });
    expect(select).not.toHaveBeenCalled();
  });

  it.each([
    ['the drawings place', drawings({ view: 'drawings' }), { A: 1 }, { coral: 1, default: 1 }],
    ['the drawings trash', drawings({ view: 'trash' }), { A: 1 }, { default: 1 }],
    ['opened drawings', drawings({ openedIds: ['d1', 'd3'] }), { A: 1 }, { coral: 1, default: 1 }],
    ['no opened drawings', drawings({ openedIds: [] }), {}, {}],
  ])('drawings, %s', async (_case, set, tags, colors) => {
    const main = host.adapter();
    const A = await insertTag(main, { id: 'A' });
    await insertEntity(main, 'drawing', { id: 'd1', color: 'coral' });
    await insertEntity(main, 'drawing', { id: 'd2', trashedAt: 1 });
    await insertEntity(main, 'drawing', { id: 'd3' });
    await insertEntityTag(main, 'd1', A);
    await insertEntityTag(main, 'd2', A);
    expect(plain(await countPlaceDictionary(main, set))).toEqual({ tags, colors });
  });
});

describe('countOf', () => {
  it('reads undefined without counts and 0 for a key without rows', () => {
    const counts: DictionaryCounts = { tags: new Map([['A', 2]]), colors: new Map() };
    expect(countOf(null, 'tags', 'A')).toBeUndefined();
    expect(countOf(counts, 'tags', 'A')).toBe(2);
    expect(countOf(counts, 'tags', 'B')).toBe(0);
    expect(countOf(counts, 'colors', 'mint')).toBe(0);
  });
});

describe('createDictionaryCountsStore', () => {
  const tagCount = (store: { counts: DictionaryCounts | null }, tag: string) => countOf(store.counts, 'tags', tag);

  it('stays idle until activated and returns to idle at the last release', async () => {
    const main = host.adapter();
    await seedNotes(main);
    const select = vi.spyOn(main, 'select');
    const store = createDictionaryCountsStore(main);
    store.setSet(notes());
    // A count begins with its queries at once, so an idle store has asked nothing by now.
    expect(store.counts).toBeNull();
    expect(select).not.toHaveBeenCalled();

    const releaseA = store.activate();
    const releaseB = store.activate();
    await vi.waitFor(() => expect(tagCount(store, 'A')).toBe(2));

    releaseA();
    releaseA(); // a second release of the same activation does nothing
    expect(store.counts).not.toBeNull();
    releaseB();
    expect(store.counts).toBeNull();
  });

  it('recounts after a commit of this page and after other windows’ changes, ignoring its own events', async () => {
    const main = host.adapter();
    await seedNotes(main);
    const store = createDictionaryCountsStore(main);
    store.setSet(notes());
    const release = store.activate();
    await vi.waitFor(() => expect(tagCount(store, 'B')).toBe(2));

    // A commit of this page.
    await runInTransaction(main, async (tx) => {
      await tx.execute("UPDATE entity_tags SET is_deleted = 1, deleted_at = 1 WHERE entity_id = 'n3' AND tag_id = 'B'");
      tx.reportTagsChanged();
    });
    await vi.waitFor(() => expect(tagCount(store, 'B')).toBe(1));

    // Another window's change, which this page only hears of by its event.
    await insertEntityTag(main, 'n4', 'B');
    const select = vi.spyOn(main, 'select');
    // A listener added after the store's hears the event after it: then the store has decided.
    const heard = vi.fn();
    const stopHearing = main.onEvent('tags-changed', heard);
    await main.emitEvent('tags-changed', { sourceWindowLabel: 'main' });
    await vi.waitFor(() => expect(heard).toHaveBeenCalled());
    stopHearing();
    expect(select).not.toHaveBeenCalled();
    await host.adapter('note-n2').emitEvent('tags-changed', { sourceWindowLabel: 'note-n2' });
    await vi.waitFor(() => expect(tagCount(store, 'B')).toBe(2));

    release();
    await insertEntityTag(main, 'n2', 'B');
    await host.adapter('note-n2').emitEvent('notes-changed', { sourceWindowLabel: 'note-n2', modified: ['n2'] });
    await host.settled();
    expect(store.counts).toBeNull();
  });

  it('keeps the stored counts object when a recount finds the same numbers', async () => {
    const main = host.adapter();
    await seedNotes(main);
    const store = createDictionaryCountsStore(main);
    store.setSet(notes());
    store.activate();
    await vi.waitFor(() => expect(store.counts).not.toBeNull());
    const first = store.counts;
    const listener = vi.fn();
    store.subscribe(listener);
    const select = vi.spyOn(main, 'select');

    await host.adapter('note-x').emitEvent('entities-changed', { sourceWindowLabel: 'note-x', changes: [] });
    await vi.waitFor(() => expect(select).toHaveBeenCalledTimes(2));
    await host.settled();

    expect(store.counts).toBe(first);
    expect(listener).not.toHaveBeenCalled();
  });

  it('counts again only the half a chip changes, and both halves after a change of the data', async () => {
    const main = host.adapter();
    await seedNotes(main);
    const store = createDictionaryCountsStore(main);
    const select = vi.spyOn(main, 'select');
    const asked = () => {
      const kinds = select.mock.calls.map(([sql]) => (sql.includes('dict_et.tag_id AS value') ? 'tags' : 'colors'));
      select.mockClear();
      return kinds.sort();
    };
    store.setSet(notes());
    const release = store.activate();
    await vi.waitFor(() => expect(store.counts).not.toBeNull());
    expect(asked()).toEqual(['colors', 'tags']);

    // A tag chip (any tag): the tag counts are taken without the tag chips, as before.
    store.setSet(notes({ tagIds: ['A'], tagMatch: 'any' }));
    await vi.waitFor(() => expect(plain(store.counts as DictionaryCounts).colors).toEqual({ mint: 1, sky: 1 }));
    expect(plain(store.counts as DictionaryCounts).tags).toEqual({ A: 2, B: 2 });
    expect(asked()).toEqual(['colors']);

    // A colour chip besides it: the colour counts are taken without the colour chips, as before.
    store.setSet(notes({ tagIds: ['A'], tagMatch: 'any', colorKeys: ['mint'] }));
    await vi.waitFor(() => expect(plain(store.counts as DictionaryCounts).tags).toEqual({ A: 1, B: 2 }));
    expect(plain(store.counts as DictionaryCounts).colors).toEqual({ mint: 1, sky: 1 });
    expect(asked()).toEqual(['tags']);

    // Every tag to match: the tag counts narrow with the tag chips, so both halves are taken.
    store.setSet(notes({ tagIds: ['A'], tagMatch: 'all', colorKeys: ['mint'] }));
    await vi.waitFor(() => expect(plain(store.counts as DictionaryCounts).tags).toEqual({ A: 1, B: 1 }));
    expect(asked()).toEqual(['colors', 'tags']);

    // A change of the data counts both halves again, though the query stayed.
    await runInTransaction(main, async (tx) => {
      await tx.execute("UPDATE entities SET color = 'sky' WHERE id = 'n1'");
      tx.reportChange({ modified: ['n1'] });
    });
    await vi.waitFor(() => expect(plain(store.counts as DictionaryCounts).colors).toEqual({ sky: 2 }));
    expect(plain(store.counts as DictionaryCounts).tags).toEqual({});
    expect(asked()).toEqual(['colors', 'tags']);

    // Opened again after a release, nothing is taken from before.
    release();
    select.mockClear();
    store.activate();
    await vi.waitFor(() => expect(store.counts).not.toBeNull());
    expect(asked()).toEqual(['colors', 'tags']);
  });

  it('stores only the latest recount', async () => {
    const main = host.adapter();
    await seedNotes(main);
    let openGate: () => void = () => undefined;
    const gate = new Promise<void>((resolve) => {
      openGate = resolve;
    });
    const slow = Object.create(main) as HostAdapter;
    slow.select = async (sql, params) => {
      const rows = await main.select(sql, params);
      if (sql.includes('n.is_archived = 0')) await gate; // the first set's statements
      return rows;
    };
    const store = createDictionaryCountsStore(slow);
    store.activate();
    store.setSet(notes()); // held at the gate
    store.setSet(notes({ view: 'archive' }));
    await vi.waitFor(() => expect(tagCount(store, 'A')).toBe(1));
    openGate();
    await host.settled();
    expect(plain(store.counts as DictionaryCounts)).toEqual({ tags: { A: 1 }, colors: { default: 1 } });
  });

  it('logs a failed count and keeps the previous counts', async () => {
    const main = host.adapter();
    await seedNotes(main);
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const store = createDictionaryCountsStore(main);
    store.setSet(notes());
    store.activate();
    await vi.waitFor(() => expect(store.counts).not.toBeNull());
    const before = store.counts;

    store.setSet(notes({ view: 'nowhere' as 'notes' }));
    await vi.waitFor(() =>
      expect(errors).toHaveBeenCalledWith('[dictionaryCounts] counting the place dictionary failed', expect.any(Error)),
    );
    expect(store.counts).toBe(before);
  });
});
