import type { NotesStore } from '../../stores/notes-store';

/** Closes every given note wherever the workspace shows it: a regular tab, or a group's preview. */
export async function closeNotesInWorkspace(store: NotesStore, ids: readonly string[]): Promise<void> {
  for (const id of ids) {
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
