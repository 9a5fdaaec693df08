// Compact workspaces for the tests: "A" is the note A, "d:X" the drawing X.

import { equalSizes } from './create';
import { tabKey } from './tabRef';
import type { TabRef, Workspace, WorkspaceGroup } from './types';

export function ref(text: string): TabRef {
  return text.startsWith('d:') ? { kind: 'drawing', id: text.slice(2) } : { kind: 'note', id: text };
}

export function refs(texts: readonly string[]): TabRef[] {
  return texts.map(ref);
}

/** The short form of a ref, as `ref` reads it. */
export function short(tab: TabRef | null): string | null {
  if (tab === null) return null;
  return tab.kind === 'drawing' ? `d:${tab.id}` : tab.id;
}

export interface GroupSpec {
  readonly id: string;
  readonly tabs?: readonly string[];
  /** Default: the first tab. */
  readonly active?: string | null;
  readonly preview?: string | null;
  readonly history?: readonly string[];
  /** Default: the last history entry. */
  readonly cursor?: number;
}

export function group(spec: GroupSpec): WorkspaceGroup {
  const tabs = refs(spec.tabs ?? []);
  const history = refs(spec.history ?? []);
  const active = spec.active === undefined ? (tabs[0] ?? null) : spec.active === null ? null : ref(spec.active);
  return {
    id: spec.id,
    tabs,
    activeTabId: active,
    previewTabId: spec.preview == null ? null : ref(spec.preview),
    history: { stack: history, cursor: spec.cursor ?? Math.max(0, history.length - 1) },
  };
}

/** A workspace of those groups, equal sizes, the given (default first) group active. */
export function ws(groups: readonly GroupSpec[], active?: string | null, sizes?: readonly number[]): Workspace {
  const built = groups.map(group);
  return {
    groups: built,
    sizes: sizes ?? (built.length === 0 ? [] : equalSizes(built.length)),
    activeGroupId: active === undefined ? (built[0]?.id ?? null) : active,
  };
}

/** A readable picture of a workspace: "g1[A *B P:B] g2[C]" with the active group first. */
export function picture(workspace: Workspace): string {
  const groups = workspace.groups.map((g) => {
    const tabs = g.tabs.map((t) => (g.activeTabId !== null && tabKey(t) === tabKey(g.activeTabId) ? `*${short(t)}` : short(t)));
    const preview = g.previewTabId === null ? '' : ` P:${short(g.previewTabId)}`;
    return `${g.id}[${tabs.join(' ')}${preview}]`;
  });
  return `${workspace.activeGroupId ?? '-'}: ${groups.join(' ')}`;
}

export function historyOf(workspace: Workspace, groupId: string): { stack: (string | null)[]; cursor: number } | null {
  const g = workspace.groups.find((x) => x.id === groupId);
  if (g === undefined) return null;
  return { stack: g.history.stack.map(short), cursor: g.history.cursor };
}
