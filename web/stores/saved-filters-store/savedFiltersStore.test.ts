// The saved filters store on the real host: the lists each action leaves behind, and how a failing
// action reports itself through `isLoading` and `error` while the failure reaches the caller.

import { beforeEach, describe, expect, it } from 'vitest';
import { NAME_REQUIRED_MESSAGE } from '../../feature/search-and-filters';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createSavedFiltersStore } from './createSavedFiltersStore';
import type { SavedFilter, SavedFiltersState, SavedFiltersStore } from './types';

const DEVICE = 'device-a';
const host = setUpSqlHost({ each: true });

let main: HostAdapter;
let store: SavedFiltersStore;
let ids: Record<'work' | 'home' | 'later', string>;

const names = (filters: readonly SavedFilter[]) => filters.map((f) => f.name);
const lists = (state: SavedFiltersState) => ({ all: names(state.savedFilters), pinned: names(state.pinnedSavedFilters) });

beforeEach(async () => {
  main = host.adapter('main');
  store = createSavedFiltersStore(main, DEVICE);
  const work = await store.createSavedFilter({ name: 'Work', scope: 'notes', tagIds: [], queryText: 'plan' });
  const home = await store.createSavedFilter({ name: 'home', scope: 'notes' });
  const later = await store.createSavedFilter({ name: 'Later', scope: 'notes' });
  ids = { work: work.id, home: home.id, later: later.id };
  await store.loadPinnedSavedFilters();
});

describe('saved filters store', () => {
  it('creating reloads the full list in management order and answers the new filter', async () => {
    const created = await store.createSavedFilter({ name: '  Errands ', scope: 'notes' });
    expect(created).toMatchObject({ name: 'Errands', isPinned: false, position: 0 });
    expect(lists(store.getState())).toEqual({ all: ['Errands', 'home', 'Later', 'Work'], pinned: [] });
  });

  it.each([
    ['pin two', async () => (await store.pinSavedFilter(ids.later), await store.pinSavedFilter(ids.work)), ['Later', 'Work', 'home']],
    [
      'move the second before the first',
      async () => {
        await store.pinSavedFilter(ids.later);
        await store.pinSavedFilter(ids.work);
        await store.reorderPinnedSavedFilter(ids.work, null, ids.later);
      },
      ['Work', 'Later', 'home'],
    ],
    [
      'unpin one again',
      async () => {
        await store.pinSavedFilter(ids.later);
        await store.pinSavedFilter(ids.work);
        await store.unpinSavedFilter(ids.later);
      },
      ['Work', 'home', 'Later'],
    ],
  ] as const)('%s: both lists follow', async (_name, run, all) => {
    await run();
    const state = store.getState();
    expect(names(state.savedFilters)).toEqual(all);
    expect(names(state.pinnedSavedFilters)).toEqual(all.filter((n) => state.savedFilters.find((f) => f.name === n)?.isPinned));
    expect(state.isLoading).toBe(false);
  });

  it('renaming and deleting a pinned filter change the sidebar list too', async () => {
    await store.pinSavedFilter(ids.work);
    await store.renameSavedFilter(ids.work, 'Office');
    expect(lists(store.getState())).toEqual({ all: ['Office', 'home', 'Later'], pinned: ['Office'] });
    await store.deleteSavedFilter(ids.work);
    expect(lists(store.getState())).toEqual({ all: ['home', 'Later'], pinned: [] });
    expect(await store.getSavedFilterById(ids.work)).toBeNull();
  });

  it('saving a composition is read back by id', async () => {
    await store.saveComposition(ids.home, {
      scope: 'notes',
      queryText: ' trip ',
      colorKeys: ['sky'],
      sortBy: 'title',
      sortDirection: 'asc',
    });
    const detail = await store.getSavedFilterById(ids.home);
    expect(detail?.filter).toMatchObject({ queryText: 'trip', sortBy: 'title', sortDirection: 'asc' });
    expect(detail?.colorKeys).toEqual(['sky']);
    expect(store.getState().savedFilters.find((f) => f.id === ids.home)?.queryText).toBe('trip');
  });

  it('a failing action records its message, clears the loading flag, rethrows and keeps the lists', async () => {
    const seen: boolean[] = [];
    store.subscribe(() => seen.push(store.getState().isLoading));
    const before = lists(store.getState());
    await expect(store.renameSavedFilter(ids.work, '   ')).rejects.toThrow(NAME_REQUIRED_MESSAGE);
    expect(store.getState()).toMatchObject({ isLoading: false, error: NAME_REQUIRED_MESSAGE });
    expect(seen).toEqual([true, false]);
    expect(lists(store.getState())).toEqual(before);
    // The next action starts clean.
    await store.loadSavedFilters();
    expect(store.getState().error).toBeNull();
  });

  it('reading by id leaves the loading flag alone', async () => {
    const seen: boolean[] = [];
    store.subscribe(() => seen.push(store.getState().isLoading));
    expect((await store.getSavedFilterById(ids.work))?.filter.queryText).toBe('plan');
    expect(await store.getSavedFilterById('missing')).toBeNull();
    expect(seen).toEqual([]);
  });
});
