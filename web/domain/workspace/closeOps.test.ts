import { describe, expect, it } from 'vitest';
import { closeAllTabsInGroup, removeGroup, removeTabFromGroup, removeTabs } from './closeOps';
import { historyOf, picture, ref, refs, ws } from './testWorkspace';

describe('removeTabFromGroup', () => {
  it.each([
    {
      name: 'the active middle tab activates its left neighbour',
      from: ws([{ id: 'g1', tabs: ['A', 'B', 'C'], active: 'B' }]),
      tab: 'B',
      to: 'g1: g1[*A C]',
    },
    {
      name: 'the active first tab activates the one after it',
      from: ws([{ id: 'g1', tabs: ['A', 'B'], active: 'A' }]),
      tab: 'A',
      to: 'g1: g1[*B]',
    },
    {
      name: 'an inactive tab keeps the active one',
      from: ws([{ id: 'g1', tabs: ['A', 'B', 'C'], active: 'C' }]),
      tab: 'A',
      to: 'g1: g1[B *C]',
    },
    {
      name: 'the preview closed clears the preview',
      from: ws([{ id: 'g1', tabs: ['A', 'B'], active: 'A', preview: 'B' }]),
      tab: 'B',
      to: 'g1: g1[*A]',
    },
    {
      name: 'another tab keeps the preview',
      from: ws([{ id: 'g1', tabs: ['A', 'B'], active: 'A', preview: 'B' }]),
      tab: 'A',
      to: 'g1: g1[*B P:B]',
    },
    { name: 'the last tab of the only group empties the workspace', from: ws([{ id: 'g1', tabs: ['A'] }]), tab: 'A', to: '-: ' },
    {
      name: 'the last tab of the active second of three groups activates the first',
      from: ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
          { id: 'g3', tabs: ['C'] },
        ],
        'g2',
      ),
      tab: 'B',
      to: 'g1: g1[*A] g3[*C]',
    },
    {
      name: 'the last tab of the active first group activates the next',
      from: ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
        ],
        'g1',
      ),
      tab: 'A',
      to: 'g2: g2[*B]',
    },
    {
      name: 'the last tab of an inactive group keeps the active group',
      from: ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
          { id: 'g3', tabs: ['C'] },
        ],
        'g3',
      ),
      tab: 'A',
      to: 'g3: g2[*B] g3[*C]',
    },
  ])('$name', ({ from, tab, to }) => {
    expect(picture(removeTabFromGroup(from, from.groups.find((g) => g.tabs.some((t) => t.id === ref(tab).id))!.id, ref(tab)))).toBe(to);
  });

  it('resets the sizes to equal halves when a group goes', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B'] },
        { id: 'g3', tabs: ['C'] },
      ],
      'g2',
      [0.5, 0.3, 0.2],
    );
    expect(removeTabFromGroup(from, 'g2', ref('B')).sizes).toEqual([0.5, 0.5]);
  });

  it('keeps an emptied group on request, and keeps the sizes', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B'] },
      ],
      'g2',
      [0.7, 0.3],
    );
    const next = removeTabFromGroup(from, 'g2', ref('B'), { keepEmptyGroup: true });
    expect(picture(next)).toBe('g2: g1[*A] g2[]');
    expect(next.sizes).toEqual([0.7, 0.3]);
  });

  it('leaves the history alone', () => {
    const from = ws([{ id: 'g1', tabs: ['A', 'B'], active: 'B', history: ['A', 'B'] }]);
    expect(historyOf(removeTabFromGroup(from, 'g1', ref('B')), 'g1')).toEqual({ stack: ['A', 'B'], cursor: 1 });
  });

  it.each([
    { name: 'an unknown group', group: 'g9', tab: 'A' },
    { name: 'a tab the group lacks', group: 'g1', tab: 'Z' },
    { name: 'the drawing of a note id', group: 'g1', tab: 'd:A' },
  ])('changes nothing for $name', ({ group, tab }) => {
    const from = ws([{ id: 'g1', tabs: ['A'] }]);
    expect(removeTabFromGroup(from, group, ref(tab))).toBe(from);
  });
});

describe('removeGroup', () => {
  it.each([
    { name: 'the active middle group activates the one before', active: 'g2', remove: 'g2', to: 'g1: g1[*A] g3[*C]' },
    { name: 'the active first group activates the next', active: 'g1', remove: 'g1', to: 'g2: g2[*B] g3[*C]' },
    { name: 'an inactive group keeps the active one', active: 'g3', remove: 'g1', to: 'g3: g2[*B] g3[*C]' },
  ])('$name', ({ active, remove, to }) => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B'] },
        { id: 'g3', tabs: ['C'] },
      ],
      active,
    );
    expect(picture(removeGroup(from, remove))).toBe(to);
  });

  it('removes the only group whatever its tabs', () => {
    expect(removeGroup(ws([{ id: 'g1', tabs: ['A', 'B'] }]), 'g1')).toEqual({ groups: [], sizes: [], activeGroupId: null });
  });

  it('changes nothing for an unknown group', () => {
    const from = ws([{ id: 'g1', tabs: ['A'] }]);
    expect(removeGroup(from, 'g2')).toBe(from);
  });
});

describe('removeTabs and closeAllTabsInGroup', () => {
  it('closes each ref wherever it is, ignoring refs not open', () => {
    const from = ws([
      { id: 'g1', tabs: ['A', 'B'] },
      { id: 'g2', tabs: ['C', 'd:D'], active: 'd:D' },
    ]);
    expect(picture(removeTabs(from, refs(['B', 'd:D', 'Z'])))).toBe('g1: g1[*A] g2[*C]');
  });

  it('closes every tab of a group, which then disappears', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B', 'C'] },
      ],
      'g2',
    );
    expect(picture(closeAllTabsInGroup(from, 'g2'))).toBe('g1: g1[*A]');
  });

  it('answers the same workspace when there is nothing to close', () => {
    const from = ws([{ id: 'g1', tabs: ['A'] }]);
    expect(removeTabs(from, refs(['Z']))).toBe(from);
    expect(closeAllTabsInGroup(from, 'g9')).toBe(from);
  });
});
