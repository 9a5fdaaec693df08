// One descriptor per tab of every group, in group and tab order: what the zone grid mounts.

import { sameTab, tabKey, type TabKind, type Workspace, type ZoneOrientation } from '../../domain/workspace';

export interface PanelDescriptor {
  /** The tab's key ("{kind}:{id}"). */
  readonly identity: string;
  readonly kind: TabKind;
  readonly entityId: string;
  readonly groupId: string;
  /** The note id of a note tab that is not its group's preview tab, else null. */
  readonly tabNoteId: string | null;
  /** The tab is its group's active tab. */
  readonly visible: boolean;
  /** Always false in the main window. */
  readonly compact: boolean;
  /** The workspace has more than one group. */
  readonly dualActive: boolean;
  readonly dualOrientation: 'horizontal' | 'vertical';
}

export function panelDescriptors(workspace: Workspace, orientation: ZoneOrientation): PanelDescriptor[] {
  const seen = new Set<string>();
  const out: PanelDescriptor[] = [];
  const dualActive = workspace.groups.length > 1;
  const dualOrientation = orientation === 'row' ? 'horizontal' : 'vertical';
  for (const group of workspace.groups) {
    for (const tab of group.tabs) {
      const identity = tabKey(tab);
      if (seen.has(identity)) {
        console.warn(`panelDescriptors: duplicate tab "${identity}" across groups, dropping the later descriptor`);
        continue;
      }
      seen.add(identity);
      const isPreview = sameTab(group.previewTabId, tab);
      out.push({
        identity,
        kind: tab.kind,
        entityId: tab.id,
        groupId: group.id,
        tabNoteId: tab.kind === 'note' && !isPreview ? tab.id : null,
        visible: sameTab(group.activeTabId, tab),
        compact: false,
        dualActive,
        dualOrientation,
      });
    }
  }
  return out;
}
