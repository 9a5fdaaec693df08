import { splitOpenedByLocation, type TabRef } from '../../domain/workspace';
import type { NotesStore } from '../../stores/notes-store';
import { closeEntityWindows } from '../../feature/windows';

/** Closes windows of one kind; the drawing windows service may take over its own kind. */
export type CloseWindows = (refs: readonly TabRef[]) => Promise<void>;

/**
 * Closes the given notes and drawings wherever they are open. Tabs, together with drawings open in
 * windows, go through the close gate first (it asks once about every unsaved drawing); when it
 * cancels nothing more happens. Then the notes' windows close, then the drawings' windows.
 */
export async function closeOpened(
  store: NotesStore,
  noteIds: readonly string[],
  drawingIds: readonly string[],
  closeDrawingWindows: CloseWindows = closeEntityWindows,
): Promise<void> {
  const state = store.getState();
  const split = splitOpenedByLocation(state.workspace, noteIds, state.windowedNoteIds, drawingIds, [...state.windowedDrawingIdsSet]);
  const drawingWindowRefs = split.windowDrawingIds.map((id): TabRef => ({ kind: 'drawing', id }));
  const gated = [...split.tabRefs, ...drawingWindowRefs];
  if (gated.length > 0 && (await store.closeTabsByRefs(gated)) === 'cancel') return;
  if (split.windowNoteIds.length > 0) await closeEntityWindows(split.windowNoteIds.map((id): TabRef => ({ kind: 'note', id })));
  if (drawingWindowRefs.length > 0) await closeDrawingWindows(drawingWindowRefs);
}
