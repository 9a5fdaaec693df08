import { describe, expect, it } from 'vitest';
import { cachedIds, cacheGet, cacheKeeping, cacheWith, EMPTY_RECORD_CACHE, RECENT_LIMIT, type RecordCache } from './recordCache';
import type { NoteRecord } from './types';

const record = (id: string, title = id): NoteRecord => ({ id, title }) as unknown as NoteRecord;
const records = (count: number, prefix = 'n') => Array.from({ length: count }, (_, i) => record(`${prefix}${i}`));

/** What the cache answers, as plain entries sorted by id. */
const contents = (cache: RecordCache) =>
  cachedIds(cache)
    .sort()
    .map((id) => [id, cacheGet(cache, id)?.title]);

describe('the record cache', () => {
  it('answers what was put in and not dropped since, over folds', () => {
    // Enough single changes to fold several times, with puts, replacements and drops mixed.
    let cache = EMPTY_RECORD_CACHE;
    const expected = new Map<string, string>();
    for (let step = 0; step < RECENT_LIMIT * 3 + 17; step += 1) {
      const id = `n${step % 300}`;
      if (step % 7 === 3) {
        cache = cacheWith(cache, [], [id]);
        expected.delete(id);
      } else {
        const title = `${id}@${step}`;
        cache = cacheWith(cache, [record(id, title)]);
        expected.set(id, title);
      }
    }
    expect(cache.recent.size).toBeLessThanOrEqual(RECENT_LIMIT);
    expect(contents(cache)).toEqual([...expected].sort(([a], [b]) => (a < b ? -1 : 1)));
  });

  it('takes a whole list and drops in one change, past the fold', () => {
    const before = cacheWith(EMPTY_RECORD_CACHE, records(10, 'old'));
    const list = [...records(RECENT_LIMIT * 4), record('old1', 'kept and renamed')];
    const after = cacheWith(before, list, ['old2', 'absent']);
    const expected = [
      ...records(RECENT_LIMIT * 4).map((r) => [r.id, r.id]),
      ...records(10, 'old')
        .filter((r) => r.id !== 'old2')
        .map((r) => [r.id, r.id === 'old1' ? 'kept and renamed' : r.id]),
    ].sort(([a], [b]) => ((a ?? '') < (b ?? '') ? -1 : 1));
    expect(contents(after)).toEqual(expected);
    expect(after.recent.size).toBe(0);
    expect(contents(before)).toEqual(
      records(10, 'old')
        .map((r) => [r.id, r.id])
        .sort(([a], [b]) => ((a ?? '') < (b ?? '') ? -1 : 1)),
    );
  });

  it('leaves every earlier cache as it was', () => {
    const first = cacheWith(EMPTY_RECORD_CACHE, records(RECENT_LIMIT + 5));
    const before = contents(first);
    // A change, a drop and a fold after it.
    const second = cacheWith(first, [record('n1', 'renamed')], ['n2']);
    cacheWith(second, records(RECENT_LIMIT + 1, 'm'));
    expect(contents(first)).toEqual(before);
    expect(cacheGet(second, 'n1')?.title).toBe('renamed');
    expect(cacheGet(second, 'n2')).toBeUndefined();
  });

  it.each([
    ['the same records again', (cache: RecordCache, list: NoteRecord[]) => cacheWith(cache, list)],
    ['dropping ids it does not hold', (cache: RecordCache) => cacheWith(cache, [], ['absent'])],
    ['keeping every id', (cache: RecordCache) => cacheKeeping(cache, () => true)],
  ])('answers the cache itself for %s', (_what, change) => {
    const list = records(10);
    const cache = cacheWith(cacheWith(EMPTY_RECORD_CACHE, list), [record('x')]);
    expect(change(cache, list)).toBe(cache);
  });

  it('keeps only the ids asked for, whether in the shared part or among the recent changes', () => {
    const cache = cacheWith(cacheWith(EMPTY_RECORD_CACHE, records(RECENT_LIMIT + 1)), [record('late'), record('n0', 'again')]);
    const kept = cacheKeeping(cache, (id) => id === 'late' || id === 'n0' || id === 'n5');
    expect(contents(kept)).toEqual([
      ['late', 'late'],
      ['n0', 'again'],
      ['n5', 'n5'],
    ]);
  });

  it('shares its large part between states until the changes fold', () => {
    const start = cacheWith(EMPTY_RECORD_CACHE, records(1000));
    let cache = start;
    for (let i = 0; i < RECENT_LIMIT; i += 1) cache = cacheWith(cache, [record(`n${i}`, 'saved')]);
    expect(cache.base).toBe(start.base);
    cache = cacheWith(cache, [record('n999', 'saved')]);
    expect(cache.base).not.toBe(start.base);
    expect(cache.recent.size).toBe(0);
  });
});
