// A long list shows its first screen before the whole list is read, with the same records in the
// same order; refreshes of the same list replace it whole.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { firstScreenFirst, withSelect } from '../../test/withSelect';
import { FIRST_PAGE_SIZE } from './loading';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { testStore } from './testKit';
import type { NotesStore } from './types';

// A first page is a read of FIRST_PAGE_SIZE notes; the whole list's reads are the others with an
// order (the pages of a plain list, a search's whole result).
const isFirstPage = (sql: string, params: readonly unknown[]) => sql.endsWith(' LIMIT ?') && params.at(-1) === FIRST_PAGE_SIZE;
const firstPageFirst = (base: PlatformAdapter, host: SqlHost) =>
  firstScreenFirst(base, host, (sql) => sql.includes('ORDER BY'), isFirstPage);

let host: SqlHost;
const TOTAL = FIRST_PAGE_SIZE + 35;

beforeAll(async () => {
  host = await startSqlHost();
  const { store } = testStore(host.adapter('main'));
  for (let i = 0; i < TOTAL; i += 1) await store.createNote({ content: `Note ${i}\nmars body ${i}`, contentType: 'text' });
}, 60_000);
afterAll(async () => {
  await host.stop();
});

/** The lists the store showed while `action` ran. */
async function shownWhile(
  store: NotesStore,
  action: () => Promise<void>,
  onPartial: () => void = () => undefined,
): Promise<{ ids: string[]; loading: boolean }[]> {
  const seen: { ids: string[]; loading: boolean }[] = [];
  let last: unknown = null;
  const stop = store.subscribe(() => {
    const { notes, isLoading } = store.getState();
    if (notes === last) return;
    last = notes;
    seen.push({ ids: notes.map((n) => n.id), loading: isLoading });
    if (notes.length > 0 && notes.length < TOTAL) onPartial();
  });
  await action();
  stop();
  return seen;
}

describe('first page of a long list', () => {
  it.each([
    ['the notes place', (store: NotesStore) => store.setView('notes')],
    ['a search', (store: NotesStore) => store.setSearchQuery('notes', 'mars', false, {})],
    [
      'an explicit order',
      (store: NotesStore) => store.setSearchQuery('notes', '', false, { sortOverride: { sortBy: 'title', sortDirection: 'asc' } }),
    ],
  ] as const)('%s shows its first screen, then the whole list in the same order', async (_name, load) => {
    const slow = firstPageFirst(host.adapter('main'), host);
    const { store } = testStore(slow.adapter);
    await store.setView('trash');
    slow.arm();
    const seen = await shownWhile(
      store,
      () => load(store),
      () => slow.open(),
    );
    const final = store.getState().notes.map((n) => n.id);
    expect(final).toHaveLength(TOTAL);
    const partial = seen.filter((s) => s.ids.length > 0 && s.ids.length < TOTAL);
    for (const page of partial) {
      expect(page.ids).toHaveLength(FIRST_PAGE_SIZE);
      expect(page.loading).toBe(true);
      expect(final.slice(0, FIRST_PAGE_SIZE)).toEqual(page.ids);
    }
    expect(partial).toHaveLength(1);
    expect(store.getState().isLoading).toBe(false);
  });

  it('asks for the whole list only once the first page is in', async () => {
    let pageIn = false;
    const wholeAsked: boolean[] = [];
    const base = host.adapter('main');
    const adapter = withSelect(base, (call, sql, ...rest) => {
      if (sql.includes("FROM entities WHERE kind = 'note' AND is_conflict_copy = 0")) {
        if (!isFirstPage(sql, rest[0] as unknown[])) wholeAsked.push(pageIn);
        else return call(sql, ...rest).finally(() => (pageIn = true));
      }
      return call(sql, ...rest);
    });
    const { store } = testStore(adapter);
    await store.setView('notes');
    expect(wholeAsked).toEqual([true]);
    expect(store.getState().notes).toHaveLength(TOTAL);
  });

  it('a refresh of the same list never shrinks it to the first page', async () => {
    const { store } = testStore(host.adapter('main'));
    await store.setView('notes');
    const seen = await shownWhile(store, () => store.refresh());
    expect(seen.every((s) => s.ids.length === TOTAL)).toBe(true);
    expect(store.getState().notes).toHaveLength(TOTAL);
  });

  it('a list shorter than the first page is read once', async () => {
    const base = host.adapter('main');
    const { store } = testStore(base);
    await store.setView('notes');
    const counted = await store.createNote({ content: 'Archived now\n', contentType: 'text' });
    await store.setArchived(counted.id, true);
    const reads: unknown[][] = [];
    const adapter = withSelect(base, (call, sql, ...rest) => {
      if (sql.includes('page_part')) reads.push(rest[0] as unknown[]);
      return call(sql, ...rest);
    });
    const watched = testStore(adapter).store;
    await watched.setView('notes');
    const before = reads.length;
    await watched.setView('archive');
    expect(watched.getState().notes.map((n) => n.id)).toEqual([counted.id]);
    expect(watched.getState().isLoading).toBe(false);
    expect(watched.getState().segmentCounts?.archive).toBe(1);
    // The archive: one read of a first page, which held the whole list.
    expect(reads.slice(before).map((params) => params.at(-1))).toEqual([FIRST_PAGE_SIZE]);
  });
});
