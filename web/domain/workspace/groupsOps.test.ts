import { describe, expect, it } from 'vitest';
import { dropEmptyGroups, insertEmptyGroupAfter, selectGroup, setGroupSizes, shiftGroup } from './groupsOps';
import { picture, ws } from './testWorkspace';

describe('selectGroup', () => {
  it('selecting the second of three drops the empty first and halves the sizes', () => {
    const from = ws([{ id: 'g1' }, { id: 'g2', tabs: ['A'] }, { id: 'g3', tabs: ['B'] }], 'g3', [0.2, 0.3, 0.5]);
    const next = selectGroup(from, 'g2');
    expect(picture(next)).toBe('g2: g2[*A] g3[*B]');
    expect(next.sizes).toEqual([0.5, 0.5]);
  });

  it('keeps the selected group when it is empty itself', () => {
    const from = ws([{ id: 'g1', tabs: ['A'] }, { id: 'g2' }], 'g1');
    expect(picture(selectGroup(from, 'g2'))).toBe('g2: g1[*A] g2[]');
  });

  it.each([{ id: 'g1' }, { id: 'g9' }])('changes nothing for $id (active or unknown)', ({ id }) => {
    const from = ws([{ id: 'g1' }, { id: 'g2' }], 'g1');
    expect(selectGroup(from, id)).toBe(from);
  });
});

describe('dropEmptyGroups', () => {
  it.each([
    { name: 'keeps the active group when it survives', active: 'g3', keep: null, to: 'g3: g3[*B]' },
    { name: 'falls back to the first remaining group', active: 'g1', keep: null, to: 'g3: g3[*B]' },
    { name: 'keeps the kept group though empty', active: 'g1', keep: 'g1', to: 'g1: g1[] g3[*B]' },
  ])('$name', ({ active, keep, to }) => {
    const from = ws([{ id: 'g1' }, { id: 'g2' }, { id: 'g3', tabs: ['B'] }], active);
    expect(picture(dropEmptyGroups(from, keep))).toBe(to);
  });

  it('empties the workspace when nothing remains', () => {
    expect(dropEmptyGroups(ws([{ id: 'g1' }]), null)).toEqual({ groups: [], sizes: [], activeGroupId: null });
  });

  it('answers the same workspace when no group is empty', () => {
    const from = ws([{ id: 'g1', tabs: ['A'] }], 'g1', [1]);
    expect(dropEmptyGroups(from, null)).toBe(from);
  });
});

describe('insertEmptyGroupAfter', () => {
  it.each([
    { name: 'after the active group by default', after: undefined, to: 'g5: g1[*A] g5[] g2[*B]' },
    { name: 'after the given group', after: 'g2', to: 'g5: g1[*A] g2[*B] g5[]' },
  ])('$name', ({ after, to }) => {
    const next = insertEmptyGroupAfter(
      ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
        ],
        'g1',
        [0.7, 0.3],
      ),
      'g5',
      after,
    );
    expect(picture(next)).toBe(to);
    expect(next.sizes).toEqual([1 / 3, 1 / 3, 1 / 3]);
  });

  it.each([
    { name: 'an unknown after group', id: 'g5', after: 'g9' },
    { name: 'an id that exists', id: 'g2', after: 'g1' },
  ])('changes nothing for $name', ({ id, after }) => {
    const from = ws([{ id: 'g1' }, { id: 'g2' }]);
    expect(insertEmptyGroupAfter(from, id, after)).toBe(from);
  });

  it('changes nothing in a workspace without groups', () => {
    const from = ws([], null);
    expect(insertEmptyGroupAfter(from, 'g2')).toBe(from);
  });
});

describe('shiftGroup', () => {
  it('swaps the group and its fraction with the neighbour', () => {
    const next = shiftGroup(
      ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
        ],
        'g1',
        [0.7, 0.3],
      ),
      'g1',
      1,
    );
    expect(picture(next)).toBe('g1: g2[*B] g1[*A]');
    expect(next.sizes).toEqual([0.3, 0.7]);
  });

  it.each([
    { id: 'g1', delta: -1 },
    { id: 'g2', delta: 1 },
    { id: 'g9', delta: 1 },
    { id: 'g1', delta: 0 },
  ])('changes nothing moving $id by $delta', ({ id, delta }) => {
    const from = ws([{ id: 'g1' }, { id: 'g2' }]);
    expect(shiftGroup(from, id, delta)).toBe(from);
  });
});

describe('setGroupSizes', () => {
  it('replaces the fractions', () => {
    expect(setGroupSizes(ws([{ id: 'g1' }, { id: 'g2' }]), [0.25, 0.75]).sizes).toEqual([0.25, 0.75]);
  });

  it('scales fractions to sum to one', () => {
    expect(setGroupSizes(ws([{ id: 'g1' }, { id: 'g2' }]), [1, 3]).sizes).toEqual([0.25, 0.75]);
  });

  it.each([
    { name: 'the wrong length', fractions: [1] },
    { name: 'a negative fraction', fractions: [1.5, -0.5] },
    { name: 'a zero fraction', fractions: [1, 0] },
    { name: 'a value that is no number', fractions: [Number.NaN, 1] },
    { name: 'the same fractions', fractions: [0.5, 0.5] },
  ])('changes nothing for $name', ({ fractions }) => {
    const from = ws([{ id: 'g1' }, { id: 'g2' }]);
    expect(setGroupSizes(from, fractions)).toBe(from);
  });
});
