import { describe, expect, it } from 'vitest';
import { headerRowAt, type HeaderAction, type HeaderActionGroups } from './headerActions';

const action = (key: string): HeaderAction => ({ key, label: key, glyph: 0, onSelect: () => {} });
const groups: HeaderActionGroups = {
  left: [action('pin'), action('archive'), action('delete')],
  navigation: [action('window')],
  moves: [action('moveBack'), action('moveForward')],
  panel: [action('split'), action('close')],
};
const keys = (list: readonly (HeaderAction | 'divider')[]) => list.map((a) => (a === 'divider' ? '|' : a.key));

describe('header row', () => {
  it('shows everything inline at step 0', () => {
    const row = headerRowAt(0, groups);
    expect([keys(row.left), keys(row.overflow), keys(row.right)]).toEqual([
      ['pin', 'archive', 'delete'],
      [],
      ['window', 'moveBack', 'moveForward', 'split', 'close'],
    ]);
  });

  it('folds the left actions into the menu from step 1, and the navigation from step 3', () => {
    expect(keys(headerRowAt(1, groups).overflow)).toEqual(['window', 'moveBack', 'moveForward', 'split', '|', 'pin', 'archive', 'delete']);
    expect(keys(headerRowAt(2, groups).right)).toEqual(['window', 'split', 'close']);
    expect(keys(headerRowAt(3, groups).right)).toEqual(['split', 'close']);
  });

  it('lists the panel views as choices between the panel actions and the left actions', () => {
    const segments = [action('segment-backlinks'), action('segment-editor')];
    expect(keys(headerRowAt(1, groups, segments).overflow)).toEqual([
      'window',
      'moveBack',
      'moveForward',
      'split',
      '|',
      'segment-backlinks',
      'segment-editor',
      '|',
      'pin',
      'archive',
      'delete',
    ]);
    expect(headerRowAt(0, groups, segments).overflow).toEqual([]);
  });
});
