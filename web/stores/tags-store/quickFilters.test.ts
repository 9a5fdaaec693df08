// The quick filters store on the real host, the recently applied tags, and two windows creating
// the same tag at once through their tags stores.

import { describe, expect, it } from 'vitest';
import { insertTag, setTagPinned, updateTagName } from '../../feature/tags';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createQuickFiltersStore } from './createQuickFiltersStore';
import { createTagsStore } from './createTagsStore';
import { pushRecentTag } from './recentTags';

const DEVICE = 'device-a';
const host = setUpSqlHost({ each: true });

describe('recently applied tags', () => {
  it.each([
    { name: 'the first one', pushes: ['a'], want: ['a'] },
    { name: 'newest first', pushes: ['a', 'b', 'c'], want: ['c', 'b', 'a'] },
    { name: 'the same tag twice in a row stays once', pushes: ['a', 'a'], want: ['a'] },
    { name: 'an older tag pushed again moves to the front', pushes: ['a', 'b', 'c', 'a'], want: ['a', 'c', 'b'] },
    { name: 'a sixth distinct tag drops the oldest', pushes: ['a', 'b', 'c', 'd', 'e', 'f'], want: ['f', 'e', 'd', 'c', 'b'] },
  ])('$name', ({ pushes, want }) => {
    expect(pushes.reduce<readonly string[]>((recent, id) => pushRecentTag(recent, id), [])).toEqual(want);
  });

  it('the store keeps them and tells its listeners', () => {
    const store = createQuickFiltersStore(host.adapter());
    let calls = 0;
    store.subscribe(() => calls++);
    for (const id of ['x', 'y', 'x']) store.pushRecentlyAppliedTag(id);
    expect(store.getState().recentlyAppliedTagIds).toEqual(['x', 'y']);
    expect(calls).toBe(3);
  });
});

describe('quick filters tag list', () => {
  it('starts empty and reads every live tag in management order on refresh', async () => {
    const main = host.adapter();
    const store = createQuickFiltersStore(main);
    expect(store.getState().tagList).toEqual([]);
    const zebra = await insertTag(main, DEVICE, 'zebra');
    await insertTag(main, DEVICE, 'apple');
    await setTagPinned(main, DEVICE, zebra.id, true);
    await store.refresh();
    expect(store.getState().tagList.map((tag) => [tag.name, tag.isPinned])).toEqual([
      ['zebra', true],
      ['apple', false],
    ]);
  });
});

describe('find or create from two windows at once', () => {
  it('both windows answer the one tag that exists afterwards', async () => {
    const main = host.adapter();
    const note = host.adapter('note-1');
    const [a, b] = await Promise.all([
      createTagsStore(main, DEVICE).findOrCreateTag('Garden'),
      createTagsStore(note, DEVICE).findOrCreateTag('  garden '),
    ]);
    expect(a.id).toBe(b.id);
    const rows = await main.select('SELECT name FROM tags WHERE is_deleted = 0');
    expect(rows.map((row) => row['name'])).toHaveLength(1);
  });

  it('a rename and a new tag of one name in two windows leave that name once', async () => {
    const main = host.adapter();
    const note = host.adapter('note-1');
    const idea = await insertTag(main, DEVICE, 'idea');
    const outcomes = await Promise.allSettled([updateTagName(main, DEVICE, idea.id, 'Garden'), insertTag(note, DEVICE, 'garden')]);
    const rows = await main.select('SELECT name FROM tags WHERE is_deleted = 0');
    const names = rows.map((row) => String(row['name']).toLocaleLowerCase());
    expect(names.filter((name) => name === 'garden')).toHaveLength(1);
    // The loser learns of it: a collision answer or a refused creation.
    const [rename, create] = outcomes;
    const renamed = rename.status === 'fulfilled' && rename.value.type === 'renamed';
    expect(renamed !== (create.status === 'fulfilled')).toBe(true);
  });
});
