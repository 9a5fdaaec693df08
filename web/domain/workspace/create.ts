// The workspaces a page starts with, and the shared helpers that build groups and sizes.

import { EMPTY_HISTORY } from './history';
import type { TabRef, Workspace, WorkspaceGroup } from './types';

/** The main page's first group. */
export const FIRST_GROUP_ID = 'g1';
/** The one group of a satellite page. */
const SATELLITE_GROUP_ID = 'g-sat';

export const EMPTY_WORKSPACE: Workspace = { groups: [], sizes: [], activeGroupId: null };

export function emptyGroup(id: string): WorkspaceGroup {
  return { id, tabs: [], activeTabId: null, previewTabId: null, history: EMPTY_HISTORY };
}

/** One fraction per group, all equal. */
export function equalSizes(count: number): number[] {
  return Array.from({ length: count }, () => 1 / count);
}

/** The main page's workspace at start: one empty group "g1". */
export function initialWorkspace(): Workspace {
  return { groups: [emptyGroup(FIRST_GROUP_ID)], sizes: [1], activeGroupId: FIRST_GROUP_ID };
}

/** A satellite page's workspace: the window's entity, active and preview, empty history. */
export function satelliteWorkspace(ref: TabRef): Workspace {
  const group: WorkspaceGroup = { id: SATELLITE_GROUP_ID, tabs: [ref], activeTabId: ref, previewTabId: ref, history: EMPTY_HISTORY };
  return { groups: [group], sizes: [1], activeGroupId: SATELLITE_GROUP_ID };
}
