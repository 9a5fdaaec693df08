import { describe, expect, it } from 'vitest';
import { shellRules, type ShellRuleInput } from './shellRules';

const row = { zoneVisible: true, orientation: 'row' } as const;
const noZone = { zoneVisible: false, orientation: 'row' } as const;
const column = { zoneVisible: true, orientation: 'column' } as const;

function input(over: Partial<ShellRuleInput>): ShellRuleInput {
  return { windowWidth: 1100, sidebarHidden: false, sidebarCollapsed: false, layout: noZone, groupCount: 1, ...over };
}

describe('shellRules', () => {
  it.each<[string, Partial<ShellRuleInput>, { iconOnly: boolean; expandable: boolean; narrowZone?: boolean }]>([
    ['839 px is a narrow window: icon-only, only floating', { windowWidth: 839 }, { iconOnly: true, expandable: false }],
    ['840 px without a panel follows the collapsed setting (off)', { windowWidth: 840 }, { iconOnly: false, expandable: true }],
    [
      '840 px without a panel follows the collapsed setting (on)',
      { windowWidth: 840, sidebarCollapsed: true },
      { iconOnly: true, expandable: true },
    ],
    ['840 px with one panel is crowded (549 < 730)', { windowWidth: 840, layout: row }, { iconOnly: true, expandable: false }],
    ['1100 px with one group keeps the labels (809 >= 730)', { layout: row }, { iconOnly: false, expandable: true }],
    ['1100 px with three groups needs 1394', { layout: row, groupCount: 3 }, { iconOnly: true, expandable: false }],
    [
      '1685 px with three groups fits exactly (1394 + 291)',
      { windowWidth: 1685, layout: row, groupCount: 3 },
      { iconOnly: false, expandable: true },
    ],
    [
      'a hidden sidebar never crowds the row',
      { windowWidth: 900, layout: row, sidebarHidden: true },
      { iconOnly: false, expandable: true },
    ],
    ['an unmeasured window (0) is not narrow', { windowWidth: 0, layout: row }, { iconOnly: false, expandable: true }],
    [
      'the column layout is the narrow zone mode',
      { windowWidth: 1000, layout: column },
      { iconOnly: true, expandable: false, narrowZone: true },
    ],
  ])('%s', (_name, over, expected) => {
    const rules = shellRules(input(over));
    expect(rules.sidebarIconOnly).toBe(expected.iconOnly);
    expect(rules.canPermanentlyExpand).toBe(expected.expandable);
    expect(rules.narrowZoneMode).toBe(expected.narrowZone ?? false);
  });

  it('the crowding threshold for two groups lies between 1352 and 1353 px', () => {
    // 730 + 332 = 1062 needed; 1062 + 24 + 255 + 12 = 1353.
    expect(shellRules(input({ windowWidth: 1352, layout: row, groupCount: 2 })).rowCrowding).toBe(true);
    expect(shellRules(input({ windowWidth: 1353, layout: row, groupCount: 2 })).rowCrowding).toBe(false);
  });
});
