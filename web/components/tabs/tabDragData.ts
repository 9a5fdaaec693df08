// What the pills and the empty strips tell the drag context about themselves.

import type { Active, Over } from '@dnd-kit/core';
import { isTabRef, type TabDropTarget, type TabRef } from '../../domain/workspace';

export type TabDragData =
  { readonly kind: 'tab'; readonly tab: TabRef; readonly groupId: string } | { readonly kind: 'strip'; readonly groupId: string };

/** The id of an empty strip's drop target. */
export function stripDropId(groupId: string): string {
  return `strip:${groupId}`;
}

function dataOf(item: Active | Over | null): TabDragData | null {
  const data = item?.data.current as Partial<TabDragData> | undefined;
  if (data === undefined || typeof data.groupId !== 'string') return null;
  if (data.kind === 'tab' && isTabRef(data.tab)) return { kind: 'tab', tab: data.tab, groupId: data.groupId };
  if (data.kind === 'strip') return { kind: 'strip', groupId: data.groupId };
  return null;
}

/** The dragged pill's tab and group, or null when something else is dragged. */
export function draggedTab(active: Active): { tab: TabRef; groupId: string } | null {
  const data = dataOf(active);
  return data?.kind === 'tab' ? { tab: data.tab, groupId: data.groupId } : null;
}

export function dropTargetOf(over: Over | null): TabDropTarget {
  const data = dataOf(over);
  if (data === null) return { kind: 'none' };
  return data.kind === 'tab' ? { kind: 'tab', tab: data.tab } : { kind: 'strip', groupId: data.groupId };
}

/** The group of any pill or strip target. */
export function groupIdOf(data: unknown): string | null {
  const groupId = (data as { groupId?: unknown } | undefined)?.groupId;
  return typeof groupId === 'string' ? groupId : null;
}
