import { describe, expect, it } from 'vitest';
import { tabMenuSections, type TabMenuEntry } from './tabMenu';
import { ref, short, ws } from './testWorkspace';

const THREE_GROUPS = ws(
  [
    { id: 'g1', tabs: ['A'] },
    { id: 'g2', tabs: ['B', 'C', 'D'] },
    { id: 'g3', tabs: ['d:E', 'F'] },
  ],
  'g2',
);

function enabledKeys(groupId: string, tab: string, windowsAvailable = false): string[] {
  return tabMenuSections({ workspace: THREE_GROUPS, groupId, tab: ref(tab), orientation: 'row', windowsAvailable })
    .flat()
    .filter((entry) => !entry.disabled)
    .map((entry) => entry.key);
}

function entry(sections: TabMenuEntry[][], key: TabMenuEntry['key']): TabMenuEntry {
  const found = sections.flat().find((e) => e.key === key);
  if (found === undefined) throw new Error(`no entry ${key}`);
  return found;
}

describe('tab context menu', () => {
  it.each([
    { name: 'the only tab of the first group', group: 'g1', tab: 'A', want: ['move-to-next-panel', 'close'] },
    {
      name: 'the first tab of a middle group',
      group: 'g2',
      tab: 'B',
      want: ['move-right', 'move-to-previous-panel', 'move-to-next-panel', 'close', 'close-others', 'close-to-right'],
    },
    {
      name: 'a middle tab',
      group: 'g2',
      tab: 'C',
      want: ['move-left', 'move-right', 'move-to-previous-panel', 'move-to-next-panel', 'close', 'close-others', 'close-to-right'],
    },
    {
      name: 'the last tab of a middle group',
      group: 'g2',
      tab: 'D',
      want: ['move-left', 'move-to-previous-panel', 'move-to-next-panel', 'close', 'close-others'],
    },
    {
      name: 'the last tab of the last group',
      group: 'g3',
      tab: 'F',
      want: ['move-left', 'move-to-previous-panel', 'close', 'close-others'],
    },
  ])('$name', ({ group, tab, want }) => {
    expect(enabledKeys(group, tab)).toEqual(want);
  });

  it('keeps every entry in its section, with the window entry only where windows are available', () => {
    const shape = (windowsAvailable: boolean) =>
      tabMenuSections({ workspace: THREE_GROUPS, groupId: 'g2', tab: ref('C'), orientation: 'row', windowsAvailable }).map((section) =>
        section.map((e) => e.key),
      );
    expect(shape(false)).toEqual([
      ['move-left', 'move-right'],
      ['move-to-previous-panel', 'move-to-next-panel'],
      ['close', 'close-others', 'close-to-right'],
    ]);
    expect(shape(true)).toEqual([
      ['move-left', 'move-right'],
      ['move-to-previous-panel', 'move-to-next-panel'],
      ['open-in-window'],
      ['close', 'close-others', 'close-to-right'],
    ]);
  });

  it('names the panels by the layout and aims the moves and closes at the right tabs', () => {
    const row = tabMenuSections({ workspace: THREE_GROUPS, groupId: 'g2', tab: ref('C'), orientation: 'row', windowsAvailable: false });
    const column = tabMenuSections({
      workspace: THREE_GROUPS,
      groupId: 'g2',
      tab: ref('C'),
      orientation: 'column',
      windowsAvailable: false,
    });
    expect([entry(row, 'move-to-previous-panel').labelKey, entry(row, 'move-to-next-panel').labelKey]).toEqual([
      'actions.moveToLeftPanel',
      'actions.moveToRightPanel',
    ]);
    expect([entry(column, 'move-to-previous-panel').labelKey, entry(column, 'move-to-next-panel').labelKey]).toEqual([
      'actions.moveToUpPanel',
      'actions.moveToDownPanel',
    ]);
    expect(entry(row, 'move-to-previous-panel').action).toEqual({ kind: 'moveToGroup', groupId: 'g1' });
    expect(entry(row, 'move-to-next-panel').action).toEqual({ kind: 'moveToGroup', groupId: 'g3' });
    const refsOf = (key: TabMenuEntry['key']) => {
      const action = entry(row, key).action;
      return action.kind === 'closeRefs' ? action.refs.map(short) : null;
    };
    expect(refsOf('close-others')).toEqual(['B', 'D']);
    expect(refsOf('close-to-right')).toEqual(['D']);
  });
});
