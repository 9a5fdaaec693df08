import { describe, expect, it } from 'vitest';
import { openAsPreview, stepHistory } from './previewOps';
import { previewDisplacement } from './queries';
import { historyOf, picture, ref, short, ws } from './testWorkspace';
import type { TabRef } from './types';

describe('openAsPreview', () => {
  it.each([
    {
      name: 'replaces the preview in place',
      from: ws([{ id: 'g1', tabs: ['A', 'P', 'C'], active: 'A', preview: 'P' }]),
      tab: 'D',
      to: 'g1: g1[A *D C P:D]',
    },
    { name: 'appends without a preview', from: ws([{ id: 'g1', tabs: ['A'] }]), tab: 'D', to: 'g1: g1[A *D P:D]' },
    {
      name: 'opens into the active group',
      from: ws(
        [
          { id: 'g1', tabs: ['A'] },
          { id: 'g2', tabs: ['B'] },
        ],
        'g2',
      ),
      tab: 'd:X',
      to: 'g2: g1[*A] g2[B *d:X P:d:X]',
    },
    {
      name: 'reopening the preview activates it',
      from: ws([{ id: 'g1', tabs: ['P', 'A'], active: 'A', preview: 'P' }]),
      tab: 'P',
      to: 'g1: g1[*P A P:P]',
    },
  ])('$name', ({ from, tab, to }) => {
    const next = openAsPreview(from, ref(tab));
    expect(picture(next)).toBe(to);
    expect(historyOf(next, next.activeGroupId ?? '')?.stack.at(-1)).toBe(tab);
  });

  it('builds the group "g1" on a workspace without groups', () => {
    const next = openAsPreview(ws([], null), ref('A'));
    expect(picture(next)).toBe('g1: g1[*A P:A]');
    expect(next.sizes).toEqual([1]);
    expect(historyOf(next, 'g1')).toEqual({ stack: ['A'], cursor: 0 });
  });

  it('changes nothing for a ref open as a regular tab', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A'] },
        { id: 'g2', tabs: ['B'] },
      ],
      'g1',
    );
    expect(openAsPreview(from, ref('B'))).toBe(from);
    expect(openAsPreview(from, ref('A'))).toBe(from);
  });
});

describe('previewDisplacement', () => {
  it.each([
    {
      name: 'another preview leaves the workspace',
      spec: { tabs: ['A', 'P'], active: 'A', preview: 'P' },
      tab: 'D',
      visible: true,
      to: { tab: 'P', leavesWorkspace: true },
    },
    { name: 'the same preview displaces nothing', spec: { tabs: ['P'], preview: 'P' }, tab: 'P', visible: false, to: null },
    {
      name: 'with tabs hidden the active tab is hidden',
      spec: { tabs: ['A'] },
      tab: 'D',
      visible: false,
      to: { tab: 'A', leavesWorkspace: false },
    },
    { name: 'with tabs shown a regular tab stays visible in the strip', spec: { tabs: ['A'] }, tab: 'D', visible: true, to: null },
    { name: 'with tabs hidden opening the active tab displaces nothing', spec: { tabs: ['A'] }, tab: 'A', visible: false, to: null },
    { name: 'an empty group displaces nothing', spec: {}, tab: 'A', visible: false, to: null },
  ])('$name', ({ spec, tab, visible, to }) => {
    const result = previewDisplacement(ws([{ id: 'g1', ...spec }]), ref(tab), { tabsVisible: visible });
    expect(result === null ? null : { tab: short(result.tab), leavesWorkspace: result.leavesWorkspace }).toEqual(to);
  });

  it('is null without an active group', () => {
    expect(previewDisplacement(ws([], null), ref('A'), { tabsVisible: true })).toBeNull();
  });
});

describe('stepHistory', () => {
  const all = () => true;

  it('goes back to a tab the group holds', () => {
    const from = ws([{ id: 'g1', tabs: ['A', 'B'], active: 'B', history: ['A', 'B'] }]);
    const next = stepHistory(from, 'g1', -1, all);
    expect(picture(next)).toBe('g1: g1[*A B]');
    expect(historyOf(next, 'g1')).toEqual({ stack: ['A', 'B'], cursor: 0 });
  });

  it('reopens a closed entry as the preview, in place of the current preview', () => {
    const from = ws([{ id: 'g1', tabs: ['B', 'P'], active: 'B', preview: 'P', history: ['A', 'B'] }]);
    expect(picture(stepHistory(from, 'g1', -1, all))).toBe('g1: g1[B *A P:A]');
  });

  it('skips entries the predicate refuses and goes forward', () => {
    const from = ws([{ id: 'g1', tabs: ['A'], history: ['A', 'X', 'C'], cursor: 0 }]);
    const refuseX = (tab: TabRef) => tab.id !== 'X';
    const next = stepHistory(from, 'g1', 1, refuseX);
    expect(picture(next)).toBe('g1: g1[A *C P:C]');
    expect(historyOf(next, 'g1')?.cursor).toBe(2);
  });

  it('skips an entry open in another group', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['C'], history: ['A', 'B', 'C'] },
        { id: 'g2', tabs: ['B'] },
      ],
      'g2',
    );
    expect(picture(stepHistory(from, 'g1', -1, all))).toBe('g1: g1[C *A P:A] g2[*B]');
  });

  it('makes the group active', () => {
    const from = ws(
      [
        { id: 'g1', tabs: ['A', 'B'], active: 'B', history: ['A', 'B'] },
        { id: 'g2', tabs: ['C'] },
      ],
      'g2',
    );
    expect(stepHistory(from, 'g1', -1, all).activeGroupId).toBe('g1');
  });

  it.each([
    { name: 'at the start going back', cursor: 0, direction: -1 as const, predicate: all },
    { name: 'at the end going forward', cursor: 1, direction: 1 as const, predicate: all },
    { name: 'when every entry is refused', cursor: 1, direction: -1 as const, predicate: () => false },
  ])('changes nothing $name', ({ cursor, direction, predicate }) => {
    const from = ws([{ id: 'g1', tabs: ['B'], history: ['A', 'B'], cursor }]);
    expect(stepHistory(from, 'g1', direction, predicate)).toBe(from);
  });
});
