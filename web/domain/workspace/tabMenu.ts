// The entries of a tab's context menu, their order, dividers and which of them can be chosen.

import { findGroup, groupIndex } from './access';
import { indexOfTab } from './tabRef';
import type { TabRef, Workspace, ZoneOrientation } from './types';

type TabMenuAction =
  | { readonly kind: 'shift'; readonly delta: -1 | 1 }
  | { readonly kind: 'moveToGroup'; readonly groupId: string }
  | { readonly kind: 'openInWindow' }
  | { readonly kind: 'close' }
  | { readonly kind: 'closeRefs'; readonly refs: readonly TabRef[] };

export interface TabMenuEntry {
  readonly key:
    | 'move-left'
    | 'move-right'
    | 'move-to-previous-panel'
    | 'move-to-next-panel'
    | 'open-in-window'
    | 'close'
    | 'close-others'
    | 'close-to-right';
  /** The text key of the label. */
  readonly labelKey: string;
  readonly disabled: boolean;
  readonly action: TabMenuAction;
}

export interface TabMenuInput {
  readonly workspace: Workspace;
  readonly groupId: string;
  readonly tab: TabRef;
  readonly orientation: ZoneOrientation;
  /** The desktop runtime with satellite windows switched on. */
  readonly windowsAvailable: boolean;
}

/** The menu's sections in order; a divider stands between neighbouring sections. */
export function tabMenuSections({ workspace, groupId, tab, orientation, windowsAvailable }: TabMenuInput): TabMenuEntry[][] {
  const group = findGroup(workspace, groupId);
  const tabs = group?.tabs ?? [];
  const at = indexOfTab(tabs, tab);
  const index = groupIndex(workspace, groupId);
  const previous = index > 0 ? workspace.groups[index - 1] : undefined;
  const next = index >= 0 ? workspace.groups[index + 1] : undefined;
  const row = orientation === 'row';
  const others = tabs.filter((_, i) => i !== at);
  const toRight = at < 0 ? [] : tabs.slice(at + 1);

  const sections: TabMenuEntry[][] = [
    [
      { key: 'move-left', labelKey: 'actions.moveLeft', disabled: at <= 0, action: { kind: 'shift', delta: -1 } },
      { key: 'move-right', labelKey: 'actions.moveRight', disabled: at < 0 || at >= tabs.length - 1, action: { kind: 'shift', delta: 1 } },
    ],
    [
      {
        key: 'move-to-previous-panel',
        labelKey: row ? 'actions.moveToLeftPanel' : 'actions.moveToUpPanel',
        disabled: previous === undefined,
        action: { kind: 'moveToGroup', groupId: previous?.id ?? '' },
      },
      {
        key: 'move-to-next-panel',
        labelKey: row ? 'actions.moveToRightPanel' : 'actions.moveToDownPanel',
        disabled: next === undefined,
        action: { kind: 'moveToGroup', groupId: next?.id ?? '' },
      },
    ],
  ];
  if (windowsAvailable) {
    sections.push([{ key: 'open-in-window', labelKey: 'actions.openInWindow', disabled: false, action: { kind: 'openInWindow' } }]);
  }
  sections.push([
    { key: 'close', labelKey: 'actions.closeTab', disabled: false, action: { kind: 'close' } },
    { key: 'close-others', labelKey: 'actions.closeOthers', disabled: others.length === 0, action: { kind: 'closeRefs', refs: others } },
    {
      key: 'close-to-right',
      labelKey: 'actions.closeToRight',
      disabled: toRight.length === 0,
      action: { kind: 'closeRefs', refs: toRight },
    },
  ]);
  return sections;
}
