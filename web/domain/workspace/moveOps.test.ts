import { describe, expect, it } from 'vitest';
import { moveTabToGroup, moveTabToNewGroup, moveTabToNewGroupInBackground } from './moveOps';
import { picture, ref, ws } from './testWorkspace';

describe('moveTabToNewGroup', () => {
  it.each([
    {
      name: 'a ref not open goes into a new group after the active one',
      from: ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
        ],
        'g1',
      ),
      tab: 'C',
      after: undefined,
      to: 'g3: g1[*A] g3[*C] g2[*B]',
    },
    {
      name: 'a ref not open goes after the given group',
      from: ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
        ],
        'g1',
      ),
      tab: 'C',
      after: 'g2',
      to: 'g3: g1[*A] g2[*B] g3[*C]',
    },
    {
      name: 'a tab leaves its group for a new one after the group active then',
      from: ws(
        [
          { id: 'g1', tabs: ['A', 'B'], active: 'B' },
          { id: 'g2', tabs: ['C'] },
        ],
        'g1',
      ),
      tab: 'B',
      after: undefined,
      to: 'g3: g1[*A] g3[*B] g2[*C]',
    },
    {
      name: 'a preview stays the preview in its new group',
      from: ws([{ id: 'g1', tabs: ['A', 'B'], active: 'B', preview: 'B' }]),
      tab: 'B',
      after: 'g1',
      to: 'g3: g1[*A] g3[*B P:B]',
    },
    {
      name: 'the only tab of the only group moves into the new group',
      from: ws([{ id: 'g1', tabs: ['A'] }]),
      tab: 'A',
      after: undefined,
      to: 'g3: g3[*A]',
    },
    {
      name: 'the only tab of a group that disappears goes after the group active then',
      from: ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
        ],
        'g2',
      ),
      tab: 'B',
      after: undefined,
      to: 'g3: g1[*A] g3[*B]',
    },
  ])('$name', ({ from, tab, after, to }) => {
    const next = moveTabToNewGroup(from, 'g3', ref(tab), after);
    expect(picture(next)).toBe(to);
    expect(next.sizes.length).toBe(next.groups.length);
    expect(next.groups.find((g) => g.id === 'g3')?.history).toEqual({ stack: [], cursor: 0 });
  });

  it.each([
    { name: 'the new id exists', id: 'g2', tab: 'A', after: undefined },
    { name: 'an unknown after group', id: 'g3', tab: 'A', after: 'g9' },
    { name: 'an unknown after group for a ref not open', id: 'g3', tab: 'Z', after: 'g9' },
    { name: 'after its own group when it is its only tab', id: 'g3', tab: 'B', after: 'g2' },
  ])('changes nothing when $name', ({ id, tab, after }) => {
    const from = ws([
      { id: 'g1', tabs: ['A', 'C'] },
      { id: 'g2', tabs: ['B'] },
    ]);
    expect(moveTabToNewGroup(from, id, ref(tab), after)).toBe(from);
  });

  it('changes nothing for a ref not open in a workspace without groups', () => {
    const from = ws([], null);
    expect(moveTabToNewGroup(from, 'g3', ref('A'))).toBe(from);
  });
});

describe('moveTabToNewGroupInBackground', () => {
  it('keeps the previously active group active', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B', 'C'] },
      ],
      'g1',
    );
    expect(picture(moveTabToNewGroupInBackground(from, 'g3', ref('C'), 'g2'))).toBe('g1: g1[*A] g2[*B] g3[*C]');
  });

  it('activates the new group when the active one disappeared', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B'] },
      ],
      'g2',
    );
    expect(picture(moveTabToNewGroupInBackground(from, 'g3', ref('B'), 'g1'))).toBe('g3: g1[*A] g3[*B]');
  });
});

describe('moveTabToGroup', () => {
  it.each([
    { name: 'inserts at the index, the target keeps its active tab', tab: 'B', target: 'g2', index: 1, to: 'g1: g1[*A] g2[*C B D]' },
    { name: 'clamps a large index to the end', tab: 'B', target: 'g2', index: 99, to: 'g1: g1[*A] g2[*C D B]' },
    { name: 'clamps a negative index to the start', tab: 'B', target: 'g2', index: -5, to: 'g1: g1[*A] g2[B *C D]' },
  ])('$name', ({ tab, target, index, to }) => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A', 'B'] },
        { id: 'g2', tabs: ['C', 'D'] },
      ],
      'g1',
    );
    expect(picture(moveTabToGroup(from, ref(tab), target, index))).toBe(to);
  });

  it('an emptied source disappears and an empty target takes the ref as active', () => {
    const from = ws([{ id: 'g1', tabs: ['A'], preview: 'A', history: ['A'] }, { id: 'g2' }], 'g1');
    const next = moveTabToGroup(from, ref('A'), 'g2', 0);
    expect(picture(next)).toBe('g2: g2[*A]');
    expect(next.groups[0]?.history.stack).toEqual([]);
  });

  it.each([
    { name: 'a ref not open', tab: 'Z', target: 'g2' },
    { name: 'an unknown target', tab: 'A', target: 'g9' },
    { name: 'its own group', tab: 'A', target: 'g1' },
  ])('changes nothing for $name', ({ tab, target }) => {
    const from = ws([
      { id: 'g1', tabs: ['A'] },
      { id: 'g2', tabs: ['B'] },
    ]);
    expect(moveTabToGroup(from, ref(tab), target, 0)).toBe(from);
  });
});
