// Tab references: the kind and id of an entity open in a tab or a satellite window.

import type { TabKind, TabRef } from './types';

const TAB_KINDS: ReadonlySet<string> = new Set<TabKind>(['note', 'drawing']);

/** "{kind}:{id}". */
export function tabKey(ref: TabRef): string {
  return `${ref.kind}:${ref.id}`;
}

/** Same kind and id; an absent ref is never the same as anything. */
export function sameTab(a: TabRef | null | undefined, b: TabRef | null | undefined): boolean {
  return a != null && b != null && a.kind === b.kind && a.id === b.id;
}

export function noteRef(id: string): TabRef {
  return { kind: 'note', id };
}

export function drawingRef(id: string): TabRef {
  return { kind: 'drawing', id };
}

/** A value from outside (an event payload) that has the shape of a ref with a non-empty id. */
export function isTabRef(value: unknown): value is TabRef {
  if (typeof value !== 'object' || value === null) return false;
  const { kind, id } = value as Record<string, unknown>;
  return typeof kind === 'string' && TAB_KINDS.has(kind) && typeof id === 'string' && id !== '';
}

/** Position of the ref in the list, or -1. */
export function indexOfTab(tabs: readonly TabRef[], ref: TabRef): number {
  return tabs.findIndex((tab) => sameTab(tab, ref));
}

export function containsTab(tabs: readonly TabRef[], ref: TabRef): boolean {
  return indexOfTab(tabs, ref) >= 0;
}
