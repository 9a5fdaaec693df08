// Where a dragged tab pill lands: the workspace change a drop asks for, decided from the workspace
// as it is at drop time.

import { findGroup, groupHolding } from './access';
import { indexOfTab, sameTab } from './tabRef';
import type { TabRef, Workspace } from './types';

/** What the pointer was over when the pill was let go. */
export type TabDropTarget =
  { readonly kind: 'none' } | { readonly kind: 'tab'; readonly tab: TabRef } | { readonly kind: 'strip'; readonly groupId: string };

/** The store call (or calls) that carry out a drop. */
export type TabDropPlan =
  | { readonly kind: 'nothing' }
  /** A new group right after `afterGroupId` (after the active group when absent). */
  | { readonly kind: 'newGroup'; readonly tab: TabRef; readonly afterGroupId?: string }
  | { readonly kind: 'moveToGroup'; readonly tab: TabRef; readonly groupId: string; readonly index: number }
  /** One-position shifts inside a group, `steps` times in the direction of `delta`. */
  | { readonly kind: 'reorder'; readonly tab: TabRef; readonly groupId: string; readonly delta: 1 | -1; readonly steps: number };

const NOTHING: TabDropPlan = { kind: 'nothing' };

export function resolveTabDrop(workspace: Workspace, tab: TabRef, target: TabDropTarget): TabDropPlan {
  const source = groupHolding(workspace, tab);
  switch (target.kind) {
    case 'none':
      // Outside every strip: the tab gets a panel of its own after its group. Alone in its group it
      // already has one.
      if (source === null) return { kind: 'newGroup', tab };
      if (source.tabs.length <= 1) return NOTHING;
      return { kind: 'newGroup', tab, afterGroupId: source.id };
    case 'strip': {
      const group = findGroup(workspace, target.groupId);
      if (group === null || group.id === source?.id) return NOTHING;
      if (source === null) return { kind: 'newGroup', tab };
      return { kind: 'moveToGroup', tab, groupId: group.id, index: 0 };
    }
    case 'tab': {
      if (sameTab(target.tab, tab)) return NOTHING;
      const holder = groupHolding(workspace, target.tab);
      if (holder === null) return NOTHING;
      const to = indexOfTab(holder.tabs, target.tab);
      if (source !== null && source.id === holder.id) {
        const from = indexOfTab(source.tabs, tab);
        return { kind: 'reorder', tab, groupId: source.id, delta: to > from ? 1 : -1, steps: Math.abs(to - from) };
      }
      return { kind: 'moveToGroup', tab, groupId: holder.id, index: to };
    }
  }
}
