import type { NotesStore } from '../../stores/notes-store';

/** The notes the workspace shows: a tab of a group, or a group's active note. */
function notesInWorkspace(store: NotesStore): Set<string> {
  const shown = new Set<string>();
  for (const group of store.getState().workspace.groups) {
    for (const tab of group.tabs) if (tab.kind === 'note') shown.add(tab.id);
    if (group.activeTabId?.kind === 'note') shown.add(group.activeTabId.id);
  }
  return shown;
}

/** Closes every given note wherever the workspace shows it: a regular tab, or a group's preview. */
export async function closeNotesInWorkspace(store: NotesStore, ids: readonly string[]): Promise<void> {
  // Of a bulk action's many notes only the few the workspace shows have anything to close.
  const shown = notesInWorkspace(store);
  for (const id of ids) {
    if (!shown.has(id)) continue;
    const state = store.getState();
    if (state.openTabIds.includes(id)) {
      await store.closeTab(id);
      continue;
    }
    const group = state.workspace.groups.find((g) => g.activeTabId?.kind === 'note' && g.activeTabId.id === id);
    if (group !== undefined) await store.closeActiveNoteInGroup(group.id);
    else await store.closeTab(id);
  }
}
