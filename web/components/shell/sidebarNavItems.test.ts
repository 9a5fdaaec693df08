import { describe, expect, it } from 'vitest';
import { isNavItemActive, sidebarNavItems, type ActiveInput } from './sidebarNavItems';

const keys = (input: Parameters<typeof sidebarNavItems>[0]) => sidebarNavItems(input).map((item) => item.key);

describe('sidebarNavItems', () => {
  it.each<[string, boolean, boolean, string[]]>([
    ['both sections on', true, true, ['notes', 'tasks', 'drawings', 'divider-places', 'opened', 'trash']],
    ['tasks off', false, true, ['notes', 'drawings', 'divider-places', 'opened', 'trash']],
    ['drawings off', true, false, ['notes', 'tasks', 'divider-places', 'opened', 'trash']],
    ['both off', false, false, ['notes', 'divider-places', 'opened', 'trash']],
  ])('offers tasks and drawings only while their sections are on: %s', (_name, tasksEnabled, drawingsEnabled, expected) => {
    expect(keys({ tasksEnabled, drawingsEnabled })).toEqual(expected);
  });

  const items = Object.fromEntries(sidebarNavItems({ tasksEnabled: true, drawingsEnabled: true }).map((i) => [i.key, i]));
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
