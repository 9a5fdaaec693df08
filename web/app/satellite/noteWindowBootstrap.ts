// The bootstrap of a note window: a notes store holding its one note, and the way back to the
// main window.

import { createNotesStore, type NotesStore } from '../../stores/notes-store';
import {
  emitWindowPresence,
  ensureMainWindow,
  ENTITY_RETURN_EVENT,
  openNoteWindow,
  windowLabelOf,
  type WindowEviction,
} from '../../feature/windows';
import { showMainWindow } from '../../platform/commands';
import type { TabRef } from '../../domain/workspace';
import type { PlatformAdapter } from '../../platform/adapter';
import { hostWindow } from '../../platform/host';
import { drawingsEnabledSetting, tabsEnabledSetting } from '../../platform/settings';
import { flushAllTaskPending } from '../../stores/tasks-store';
import type { SatelliteBootResult } from '../main/bootTypes';
import { createTagsStoreStep } from '../main/tagsStoreStep';
import { createTasksStoreStep } from '../main/tasksStoreStep';
import { closeWindowOnce } from './closeWindowOnce';

export interface NoteWindowBoot extends SatelliteBootResult {
  readonly noteId: string;
  /** Closes the window once when its note is gone. */
  readonly onNoteGone: () => void;
}

export async function bootstrapNoteWindow(
  adapter: PlatformAdapter,
  deviceId: string,
  noteId: string,
  isEvictable: WindowEviction,
): Promise<NoteWindowBoot> {
  const ref: TabRef = { kind: 'note', id: noteId };
  const onNoteGone = closeWindowOnce(() => hostWindow.close());
  let store: NotesStore | null = null;
  const notesStore = createNotesStore(adapter, deviceId, {
    getTabsEnabled: () => tabsEnabledSetting.get(adapter),
    assertInvariants: false,
    onSingleNoteGone: onNoteGone,
    drawingsEnabled: () => drawingsEnabledSetting.get(adapter),
    openNoteWindow: (id, title) => {
      const own = store;
      return openNoteWindow(adapter, id, title, own?.getState().satelliteMruOrder ?? [], {
        isEvictable,
        ...(own ? { markPending: (r) => own.markWindowPending(r), dropEntry: (r) => own.dropWindowEntry(r) } : {}),
      });
    },
    windows: { windowLabelOf, emitWindowPresence },
  });
  store = notesStore;
  await notesStore.openSingleEntity(ref);
  const context = { adapter, deviceId, notesStore };
  const stores = [...(await createTagsStoreStep(context)), ...(await createTasksStoreStep(context))];

  const returnToMain = async () => {
    await notesStore.flushContentUpdate(noteId);
    await flushAllTaskPending();
    // A main window gone meanwhile is built again, and takes the note once its page listens.
    await ensureMainWindow(adapter, showMainWindow);
    await adapter.emitEvent(ENTITY_RETURN_EVENT, { ref, drawing: null });
    await emitWindowPresence(adapter, ref, 'closed');
    await hostWindow.destroy();
  };

  return {
    notesStore,
    focusRef: ref,
    onBeforeDestroy: () => emitWindowPresence(adapter, ref, 'closed'),
    returnToMain,
    stores,
    noteId,
    onNoteGone,
  };
}
