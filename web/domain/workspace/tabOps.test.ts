import { describe, expect, it } from 'vitest';
import {
  activateTabInGroup,
  appendTabToGroup,
  clearGroupHistory,
  clearPreview,
  forgetInHistory,
  shiftTabInGroup,
  showTabInGroup,
} from './tabOps';
import { historyOf, picture, ref, ws } from './testWorkspace';

describe('appendTabToGroup', () => {
  it.each([
    { name: 'appends without activating', from: ws([{ id: 'g1', tabs: ['A'] }]), tab: 'B', to: 'g1: g1[*A B]' },
    { name: 'activates in a group without an active tab', from: ws([{ id: 'g1' }]), tab: 'B', to: 'g1: g1[*B]' },
    { name: 'keeps the preview', from: ws([{ id: 'g1', tabs: ['A'], preview: 'A' }]), tab: 'd:X', to: 'g1: g1[*A d:X P:A]' },
  ])('$name', ({ from, tab, to }) => {
    const next = appendTabToGroup(from, 'g1', ref(tab));
    expect(picture(next)).toBe(to);
    expect(next.groups[0]?.history).toBe(from.groups[0]?.history);
  });

  it.each([
    { name: 'an unknown group', from: ws([{ id: 'g1' }]), group: 'g2', tab: 'A' },
    { name: 'a ref the group holds', from: ws([{ id: 'g1', tabs: ['A'] }]), group: 'g1', tab: 'A' },
    {
      name: 'a ref another group holds',
      from: ws([
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B'] },
      ]),
      group: 'g1',
      tab: 'B',
    },
  ])('changes nothing for $name', ({ from, group, tab }) => {
    expect(appendTabToGroup(from, group, ref(tab))).toBe(from);
  });
});

describe('showTabInGroup', () => {
  it('appends, activates and records, leaving the active group', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B'], history: ['B'] },
      ],
      'g1',
    );
    const next = showTabInGroup(from, 'g2', ref('C'));
    expect(picture(next)).toBe('g1: g1[*A] g2[B *C]');
    expect(historyOf(next, 'g2')).toEqual({ stack: ['B', 'C'], cursor: 1 });
  });

  it('activates a tab the group already holds', () => {
    const from = ws([{ id: 'g1', tabs: ['A', 'B'] }]);
    expect(picture(showTabInGroup(from, 'g1', ref('B')))).toBe('g1: g1[A *B]');
  });

  it('changes nothing when another group holds the ref', () => {
    const from = ws([
      { id: 'g1', tabs: ['A'] },
      { id: 'g2', tabs: ['B'] },
    ]);
    expect(showTabInGroup(from, 'g1', ref('B'))).toBe(from);
  });
});

describe('activateTabInGroup', () => {
  it('activates, records and selects the group, dropping other empty groups', () => {
    const from = ws([{ id: 'g1' }, { id: 'g2', tabs: ['A', 'B'] }, { id: 'g3' }], 'g3');
    const next = activateTabInGroup(from, 'g2', ref('B'));
    expect(picture(next)).toBe('g2: g2[A *B]');
    expect(next.sizes).toEqual([1]);
    expect(historyOf(next, 'g2')).toEqual({ stack: ['B'], cursor: 0 });
  });

  it('keeps empty groups while the active group stays', () => {
    const from = ws([{ id: 'g1', tabs: ['A', 'B'] }, { id: 'g2' }], 'g1');
    expect(picture(activateTabInGroup(from, 'g1', ref('B')))).toBe('g1: g1[A *B] g2[]');
  });

  it('does not record with pushHistory false', () => {
    const from = ws([{ id: 'g1', tabs: ['A', 'B'], history: ['A'] }]);
    expect(historyOf(activateTabInGroup(from, 'g1', ref('B'), { pushHistory: false }), 'g1')).toEqual({ stack: ['A'], cursor: 0 });
  });

  it('answers the same workspace when nothing would change', () => {
    const from = ws([{ id: 'g1', tabs: ['A', 'B'], active: 'B' }]);
    expect(activateTabInGroup(from, 'g1', ref('B'), { pushHistory: false })).toBe(from);
    expect(activateTabInGroup(from, 'g1', ref('Z'))).toBe(from);
    expect(activateTabInGroup(from, 'g9', ref('A'))).toBe(from);
  });
});

describe('previews and history of a group', () => {
  it('clearPreview makes the preview a regular tab', () => {
    const from = ws([{ id: 'g1', tabs: ['A'], preview: 'A' }]);
    expect(picture(clearPreview(from, 'g1'))).toBe('g1: g1[*A]');
    const plain = ws([{ id: 'g1', tabs: ['A'] }]);
    expect(clearPreview(plain, 'g1')).toBe(plain);
  });

  it('clearGroupHistory empties the history', () => {
    const from = ws([{ id: 'g1', tabs: ['A'], history: ['A', 'B'] }]);
    expect(historyOf(clearGroupHistory(from, 'g1'), 'g1')).toEqual({ stack: [], cursor: 0 });
    const plain = ws([{ id: 'g1', tabs: ['A'] }]);
    expect(clearGroupHistory(plain, 'g1')).toBe(plain);
  });

  it('forgetInHistory removes the ref from that group only', () => {
    const from = ws([
      { id: 'g1', tabs: ['A'], history: ['A', 'B'] },
      { id: 'g2', tabs: ['C'], history: ['B'] },
    ]);
    const next = forgetInHistory(from, 'g1', ref('B'));
    expect(historyOf(next, 'g1')).toEqual({ stack: ['A'], cursor: 0 });
    expect(historyOf(next, 'g2')).toEqual({ stack: ['B'], cursor: 0 });
    expect(forgetInHistory(from, 'g1', ref('Z'))).toBe(from);
  });
});

describe('shiftTabInGroup', () => {
  it.each([
    { tab: 'A', delta: 1, to: 'g1: g1[B *A C]' },
    { tab: 'A', delta: 2, to: 'g1: g1[B C *A]' },
    { tab: 'C', delta: -2, to: 'g1: g1[C *A B]' },
  ])('moves $tab by $delta', ({ tab, delta, to }) => {
    expect(picture(shiftTabInGroup(ws([{ id: 'g1', tabs: ['A', 'B', 'C'] }]), 'g1', ref(tab), delta))).toBe(to);
  });

  it.each([
    { tab: 'A', delta: -1 },
    { tab: 'C', delta: 1 },
    { tab: 'B', delta: 0 },
    { tab: 'Z', delta: 1 },
  ])('changes nothing moving $tab by $delta', ({ tab, delta }) => {
    const from = ws([{ id: 'g1', tabs: ['A', 'B', 'C'] }]);
    expect(shiftTabInGroup(from, 'g1', ref(tab), delta)).toBe(from);
  });
});
