import { describe, expect, it } from 'vitest';
import { announcedOpenNoteIds, openedDrawingIds, openedNoteIds, splitOpenedByLocation } from './opened';
import {
  activeGroupOf,
  activeNoteIdOf,
  hiddenTabs,
  isEdgeGroup,
  isWorkspaceEmpty,
  locateTab,
  neighbourGroupId,
  visibleNoteIds,
} from './queries';
import { ref, refs, short, ws } from './testWorkspace';

// g1: A (active), P (preview), d:X; g2: d:Y (active), B; window: W, d:Z
const sample = ws(
  [
    { id: 'g1', tabs: ['A', 'P', 'd:X'], active: 'A', preview: 'P' },
    { id: 'g2', tabs: ['d:Y', 'B'], active: 'd:Y' },
  ],
  'g2',
);

describe('questions about the shown tabs', () => {
  it('answers the active group and its note', () => {
    expect(activeGroupOf(sample)?.id).toBe('g2');
    expect(activeNoteIdOf(sample)).toBeNull();
    expect(activeNoteIdOf({ ...sample, activeGroupId: 'g1' })).toBe('A');
    expect(activeGroupOf(ws([], null))).toBeNull();
  });

  it('throws for an active group id that names no group', () => {
    expect(() => activeGroupOf({ ...sample, activeGroupId: 'g7' })).toThrow('Unknown active group: g7');
  });

  it('lists visible notes and hidden tabs in group and tab order', () => {
    expect(visibleNoteIds(sample)).toEqual(['A']);
    expect(hiddenTabs(sample).map(short)).toEqual(['P', 'd:X', 'B']);
  });

  it.each([
    { tab: 'A', to: { kind: 'group', groupId: 'g1', isActive: true } },
    { tab: 'B', to: { kind: 'group', groupId: 'g2', isActive: false } },
    { tab: 'W', to: { kind: 'window' } },
    { tab: 'd:W', to: null },
    { tab: 'Q', to: null },
  ])('locates $tab', ({ tab, to }) => {
    expect(locateTab(sample, ref(tab), refs(['W', 'd:Z']))).toEqual(to);
  });

  it.each([
    { name: 'no groups', workspace: ws([], null), empty: true },
    { name: 'one empty group', workspace: ws([{ id: 'g1' }]), empty: true },
    { name: 'two empty groups', workspace: ws([{ id: 'g1' }, { id: 'g2' }]), empty: false },
    { name: 'one group with a tab', workspace: ws([{ id: 'g1', tabs: ['A'] }]), empty: false },
  ])('isWorkspaceEmpty with $name', ({ workspace, empty }) => {
    expect(isWorkspaceEmpty(workspace)).toBe(empty);
  });

  it.each([
    { id: 'g1', delta: 1, neighbour: 'g2', edge: false },
    { id: 'g1', delta: -1, neighbour: null, edge: true },
    { id: 'g2', delta: 1, neighbour: null, edge: true },
    { id: 'g9', delta: 1, neighbour: null, edge: false },
    { id: null, delta: 1, neighbour: null, edge: false },
  ])('neighbour of $id by $delta', ({ id, delta, neighbour, edge }) => {
    expect(neighbourGroupId(sample, id, delta)).toBe(neighbour);
    expect(isEdgeGroup(sample, id, delta)).toBe(edge);
  });
});

describe('what is open', () => {
  it.each([
    { allTabs: true, notes: ['A', 'B', 'W'], drawings: ['X', 'Y', 'Z'] },
    { allTabs: false, notes: ['A', 'W'], drawings: ['Y', 'Z'] },
  ])('opened ids with all tabs $allTabs', ({ allTabs, notes, drawings }) => {
    expect(openedNoteIds(sample, allTabs, ['W', 'A'])).toEqual(notes);
    expect(openedDrawingIds(sample, allTabs, ['Z'])).toEqual(drawings);
  });

  it('an active preview counts without all tabs', () => {
    expect(openedNoteIds(ws([{ id: 'g1', tabs: ['P'], preview: 'P' }]), false, [])).toEqual(['P']);
    expect(openedNoteIds(ws([{ id: 'g1', tabs: ['P'], preview: 'P' }]), true, [])).toEqual([]);
  });

  it('splits ids by location, each once', () => {
    const split = splitOpenedByLocation(sample, ['A', 'W', 'A', 'Q'], ['W'], ['Y', 'Z'], ['Z']);
    expect(split.tabRefs.map(short)).toEqual(['A', 'd:Y']);
    expect(split.windowNoteIds).toEqual(['W']);
    expect(split.windowDrawingIds).toEqual(['Z']);
  });

  it('announces every note tab, previews included, then the windowed notes', () => {
    expect(announcedOpenNoteIds(sample, ['W', 'B'])).toEqual(['A', 'P', 'B', 'W']);
  });
});
