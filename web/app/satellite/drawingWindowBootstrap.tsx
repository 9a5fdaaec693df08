// The bootstrap of a drawing window: its own drawing runtime and notes store holding the one
// drawing, the window protocol's answers and state, the watch for the drawing going to the Trash
// or vanishing, the window's close question and the way back to the main window.

import { notifications } from '@mantine/notifications';
import { drainDrawingSaveTails } from '../../domain/drawing-panel';
import { purgeRemovedBackdrop, readDrawing } from '../../domain/drawings';
import type { TabRef } from '../../domain/workspace';
import {
  answerWindowRequests,
  busOf,
  closeGoneDrawingWindow,
  createResolvedFlag,
  createReturnDrawingToMain,
  drawingWindowCloseConfirmation,
  startStatePublisher,
  type GoneWindowRuntime,
} from '../../feature/drawing-windows';
import { emitWindowPresence, openNoteWindow, windowLabelOf, type DrawingHandoff, type WindowEviction } from '../../feature/windows';
import { DirtyDrawingsStoreProvider } from '../../stores/dirty-drawings';
import { createDrawingRuntime, DrawingsStoreProvider, type DrawingRuntime } from '../../stores/drawings-store';
import { createNotesStore, type NotesStore } from '../../stores/notes-store';
import { DrawingClosePromptHost } from '../../components/drawing-close';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { hostWindow } from '../../platform/host';
import { drawingsEnabledSetting, tabsEnabledSetting } from '../../platform/settings';
import type { DrawingWindowBoot } from '../main/bootTypes';
import { reportCloseRefusal } from '../main/mainDrawingsRuntime';
import { createTagsStoreStep } from '../main/tagsStoreStep';
import { closeWindowOnce } from './closeWindowOnce';
import { DrawingWindowView } from './DrawingWindowView';

function createWindowNotesStore(
  adapter: PlatformAdapter,
  deviceId: string,
  runtime: DrawingRuntime,
  isEvictable: WindowEviction,
  onGone: () => void,
): NotesStore {
  let store: NotesStore | null = null;
  const notesStore = createNotesStore(adapter, deviceId, {
    getTabsEnabled: () => tabsEnabledSetting.get(adapter),
    assertInvariants: false,
    confirmClosingTabs: (refs) => runtime.gate.confirmClosingTabs(refs),
    confirmReplacingTab: (replace) => runtime.gate.confirmReplacingTab(replace),
    onDrawingClosed: async (id) => purgeRemovedBackdrop(adapter, await runtime.drawingsDir(), id),
    onSingleNoteGone: onGone,
    drawingsEnabled: () => drawingsEnabledSetting.get(adapter),
    openNoteWindow: (noteId, title) => {
      const own = store;
      return openNoteWindow(adapter, noteId, title, own?.getState().satelliteMruOrder ?? [], {
        isEvictable,
        ...(own ? { markPending: (r) => own.markWindowPending(r), dropEntry: (r) => own.dropWindowEntry(r) } : {}),
      });
    },
    windows: { windowLabelOf, emitWindowPresence },
  });
  store = notesStore;
  return notesStore;
}

/** Calls `onTrashed` once the drawing, after having been seen live, turns up in the Trash. */
function watchTrashed(runtime: DrawingRuntime, drawingId: string, onTrashed: () => void): () => void {
  let seenLive = false;
  const check = () => {
    const row = runtime.drawingsStore.getState().drawingsById.get(drawingId);
    if (row === undefined) return;
    if (row.deletedAt === null) seenLive = true;
    else if (seenLive) onTrashed();
  };
  const stop = runtime.drawingsStore.subscribe(check);
  check();
  return stop;
}

export async function bootstrapDrawingWindow(
  adapter: PlatformAdapter,
  deviceId: string,
  drawingId: string,
  handoff: DrawingHandoff | null,
  isEvictable: WindowEviction,
): Promise<DrawingWindowBoot> {
  const ref: TabRef = { kind: 'drawing', id: drawingId };
  const bus = busOf(adapter);
  const resolved = createResolvedFlag();
  const runtime = createDrawingRuntime(adapter, deviceId, { reportCloseRefusal });
  const gone: GoneWindowRuntime = {
    drawingId,
    registry: runtime.saveRegistry,
    resolved,
    forgetDirty: (id) => runtime.dirtyStore.forgetDrawing(id),
    closeWindow: closeWindowOnce(() => hostWindow.close()),
  };
  const closeAsGone = (reason: 'trashed' | 'missing') => {
    closeGoneDrawingWindow(gone, drawingId, reason).catch((err: unknown) =>
      console.error('[drawing-window] closing the window of a gone drawing failed', err),
    );
  };

  const notesStore = createWindowNotesStore(adapter, deviceId, runtime, isEvictable, () => closeAsGone('missing'));
  if (handoff !== null) notesStore.stageDrawingPickup(drawingId, handoff);
  await notesStore.openSingleEntity(ref);

  answerWindowRequests({ bus, drawingId, registry: runtime.saveRegistry, resolved });
  startStatePublisher({
    bus,
    drawingId,
    resolved,
    isDirty: () => runtime.dirtyStore.getState().dirtyIds.has(drawingId),
    title: () => runtime.drawingsStore.getState().drawingsById.get(drawingId)?.title || i18n.t('drawingPanel.untitled'),
    unsaveableReason: () => runtime.saveRegistry.unsaveableReason(drawingId),
    subscribe: (listener) => {
      const stopDirty = runtime.dirtyStore.subscribe(listener);
      const stopDrawings = runtime.drawingsStore.subscribe(listener);
      return () => {
        stopDirty();
        stopDrawings();
      };
    },
  });
  watchTrashed(runtime, drawingId, () => closeAsGone('trashed'));
  readDrawing(adapter, drawingId).then(
    (row) => {
      if (row === null) closeAsGone('missing');
    },
    (err: unknown) => console.error('[drawing-window] existence check at open failed', err),
  );

  const returnToMain = createReturnDrawingToMain({
    bus,
    drawingId,
    registry: runtime.saveRegistry,
    resolved,
    markHandedOff: () => notesStore.markDrawingHandoff(drawingId),
    drainSaveTails: () => drainDrawingSaveTails(),
    announceClosed: () => emitWindowPresence(adapter, ref, 'closed'),
    destroyWindow: () => hostWindow.destroy(),
    closeWindow: () => hostWindow.close(),
    notifyFailure: (key) => notifications.show({ color: 'red', message: i18n.t(key) }),
  });

  const context = { adapter, deviceId, notesStore };
  const stores = [
    { name: 'drawings', wrap: (children: React.ReactNode) => <DrawingsStoreProvider runtime={runtime}>{children}</DrawingsStoreProvider> },
    {
      name: 'dirty drawings',
      wrap: (children: React.ReactNode) => <DirtyDrawingsStoreProvider store={runtime.dirtyStore}>{children}</DirtyDrawingsStoreProvider>,
    },
    ...(await createTagsStoreStep(context)),
  ];

  return {
    notesStore,
    focusRef: ref,
    onBeforeDestroy: async () => {
      await drainDrawingSaveTails();
      await emitWindowPresence(adapter, ref, 'closed');
    },
    dirtyDrawings: drawingWindowCloseConfirmation({
      drawingId,
      resolved,
      isDirty: () => runtime.dirtyStore.getState().dirtyIds.has(drawingId),
      confirmClosingTabs: (refs) => runtime.gate.confirmClosingTabs(refs),
      registry: runtime.saveRegistry,
    }),
    returnToMain,
    stores,
    content: (
      <>
        <DrawingWindowView drawingId={drawingId} />
        <DrawingClosePromptHost runtime={runtime} />
      </>
    ),
  };
}
