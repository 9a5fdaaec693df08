import { describe, expect, it } from 'vitest';
import { isNavItemActive, sidebarNavItems, type ActiveInput } from './sidebarNavItems';

const keys = (input: Parameters<typeof sidebarNavItems>[0]) => sidebarNavItems(input).map((item) => item.key);

describe('sidebarNavItems', () => {
  it('offers tasks and drawings only while their sections are on and their pages exist', () => {
    const all = new Set(['tasks', 'drawings'] as const);
    expect(keys({ tasksEnabled: true, drawingsEnabled: true, availablePages: all })).toEqual([
      'notes',
      'tasks',
      'drawings',
      'divider-places',
      'opened',
      'trash',
    ]);
    expect(keys({ tasksEnabled: false, drawingsEnabled: true, availablePages: all })).toEqual([
      'notes',
      'drawings',
      'divider-places',
      'opened',
      'trash',
    ]);
    expect(keys({ tasksEnabled: true, drawingsEnabled: true, availablePages: new Set() })).toEqual([
      'notes',
      'divider-places',
      'opened',
      'trash',
    ]);
  });

  const items = Object.fromEntries(
    sidebarNavItems({ tasksEnabled: true, drawingsEnabled: true, availablePages: new Set(['tasks', 'drawings']) }).map((i) => [i.key, i]),
  );
  const base: ActiveInput = { sidebarPage: 'nav', workspacePage: 'notes', storeView: 'notes', sidebarSelection: false };
  const active = (over: Partial<ActiveInput>) =>
    Object.values(items)
      .filter((item) => isNavItemActive(item, { ...base, ...over }))
      .map((item) => item.key);

  it.each<[string, Partial<ActiveInput>, string[]]>([
    ['notes view', {}, ['notes']],
    ['archive counts as notes', { storeView: 'archive' }, ['notes']],
    ['open windows', { storeView: 'windows' }, ['opened']],
    ['trash', { storeView: 'trash' }, ['trash']],
    ['a sidebar selection lights no view', { sidebarSelection: true }, []],
    ['a workspace page lights its page item only', { workspacePage: 'tasks', sidebarPage: 'tasks' }, ['tasks']],
  ])('active item: %s', (_name, over, expected) => {
    expect(active(over)).toEqual(expected);
  });
});
