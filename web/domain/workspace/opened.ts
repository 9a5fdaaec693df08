// What the opened place and the other windows are told is open: tabs, then satellite windows.

import { groupHolding } from './access';
import { sameTab } from './tabRef';
import type { OpenedByLocation, TabKind, TabRef, Workspace } from './types';

function openedIds(workspace: Workspace, kind: TabKind, allTabs: boolean, windowedIds: readonly string[]): string[] {
  const seen = new Set<string>();
  const ids: string[] = [];
  const add = (id: string) => {
    if (seen.has(id)) return;
    seen.add(id);
    ids.push(id);
  };
  for (const group of workspace.groups) {
    const tabs = allTabs ? group.tabs.filter((tab) => !sameTab(tab, group.previewTabId)) : group.activeTabId ? [group.activeTabId] : [];
    for (const tab of tabs) if (tab.kind === kind) add(tab.id);
  }
  for (const id of windowedIds) add(id);
  return ids;
}

/**
 * Note ids for the opened place: with `allTabs` every note tab except each group's preview, else
 * only notes that are active tabs; then the windowed note ids not already listed.
 */
export function openedNoteIds(workspace: Workspace, allTabs: boolean, windowedNoteIds: readonly string[]): string[] {
  return openedIds(workspace, 'note', allTabs, windowedNoteIds);
}

export function openedDrawingIds(workspace: Workspace, allTabs: boolean, windowedDrawingIds: readonly string[]): string[] {
  return openedIds(workspace, 'drawing', allTabs, windowedDrawingIds);
}

/** The given ids split into refs held by groups and ids open in windows; each id considered once. */
export function splitOpenedByLocation(
  workspace: Workspace,
  noteIds: readonly string[],
  windowedNoteIds: readonly string[],
  drawingIds: readonly string[],
  windowedDrawingIds: readonly string[],
): OpenedByLocation {
  const tabRefs: TabRef[] = [];
  const split = (kind: TabKind, ids: readonly string[], windowed: readonly string[]): string[] => {
    const inWindows = new Set(windowed);
    const out: string[] = [];
    for (const id of new Set(ids)) {
      const ref: TabRef = { kind, id };
      if (groupHolding(workspace, ref) !== null) tabRefs.push(ref);
      else if (inWindows.has(id)) out.push(id);
    }
    return out;
  };
  const windowNoteIds = split('note', noteIds, windowedNoteIds);
  const windowDrawingIds = split('drawing', drawingIds, windowedDrawingIds);
  return { tabRefs, windowNoteIds, windowDrawingIds };
}

/** What the main window announces as "main-window-open-notes": every note tab, then the windowed notes. */
export function announcedOpenNoteIds(workspace: Workspace, windowedNoteIds: readonly string[]): string[] {
  const ids = new Set<string>();
  for (const group of workspace.groups) for (const tab of group.tabs) if (tab.kind === 'note') ids.add(tab.id);
  for (const id of windowedNoteIds) ids.add(id);
  return [...ids];
}
