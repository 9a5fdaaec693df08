// A list longer than one page: read page by page, each note once, in the place's order; a newer
// load stops the pages of an older one.

import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startSqlHost, type SqlHost } from '../../test/sqlhost';
import { withSelect } from '../../test/withSelect';
import { insertManyNotes } from '../../feature/notes-crud/testKit';
import { LIST_PAGE_SIZE } from '../../feature/notes-crud/notesPages';
import { FIRST_PAGE_SIZE } from './loading';
import { testStore } from './testKit';

let host: SqlHost;
const TOTAL = LIST_PAGE_SIZE + 40;
let inserted: string[];

beforeAll(async () => {
  host = await startSqlHost();
  // All created at the same time: the pages follow one another by row alone.
  inserted = await insertManyNotes(host.adapter('main'), TOTAL, 'long');
});
afterAll(async () => {
  await host.stop();
});

/** The page reads of a whole list (not a first page) the adapter saw, by their cursor's row. */
function pageReads() {
  const reads: { resumed: boolean }[] = [];
  let hold: Promise<void> | null = null;
  const adapter = withSelect(host.adapter('main'), async (call, sql, ...rest) => {
    const params = rest[0] as unknown[];
    if (sql.includes('page_part') && params.at(-1) === LIST_PAGE_SIZE) {
      reads.push({ resumed: sql.includes('rowid) < (?, ?)') });
      if (hold !== null) await hold;
    }
    return call(sql, ...rest);
  });
  return {
    adapter,
    reads,
    holdWhile(): () => void {
      let release: () => void = () => undefined;
      hold = new Promise((resolve) => {
        release = () => {
          hold = null;
          resolve();
        };
      });
      return release;
    },
  };
}

describe('a list longer than a page', () => {
  it('lists every note once, newest row first, from two page reads', async () => {
    const watched = pageReads();
    const { store } = testStore(watched.adapter);
    await store.setView('notes');
    expect(store.getState().notes.map((n) => n.id)).toEqual([...inserted].reverse());
    expect(watched.reads).toEqual([{ resumed: false }, { resumed: true }]);
    expect(store.getState().segmentCounts?.notes).toBe(TOTAL);
  });

  it('stops reading the pages of a list once another list is asked for', async () => {
    const watched = pageReads();
    const { store } = testStore(watched.adapter);
    await store.setView('trash');
    watched.reads.length = 0;
    const release = watched.holdWhile();
    const notes = store.setView('notes');
    await expect.poll(() => watched.reads.length).toBe(1);
    expect(store.getState().notes).toHaveLength(FIRST_PAGE_SIZE);
    const archive = store.setView('archive');
    release();
    await Promise.all([notes, archive]);
    // The notes place asked for its first whole page only; the archive's first page was all of it.
    expect(watched.reads).toEqual([{ resumed: false }]);
    expect(store.getState().view).toBe('archive');
    expect(store.getState().notes).toEqual([]);
  });
});
