// The boot of the main window, step by step and in this order. Awaited steps that fail end the
// boot (the caller shows the boot fallback); started steps only log. Nothing is published before
// every store exists.

import { runDailyBackup } from '../../domain/backup';
import { getDeviceId } from '../../domain/device';
import { purgeRemovedBackdrop } from '../../domain/drawings';
import { runMigrations } from '../../domain/migrations';
import { runTombstoneGcIfDue } from '../../domain/purge';
import { createNotesStore, type NotesStore } from '../../stores/notes-store';
import { installDirtyDrawingsSource } from '../../stores/dirty-drawings';
import { emitWindowPresence, openNoteWindow, openQuickNoteWindow, windowLabelOf } from '../../feature/windows';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { getPendingQuickNote } from '../../platform/commands';
import { reportFailure } from '../../platform/notifications';
import { drawingsEnabledSetting, SETTING_KEYS, tabsEnabledSetting } from '../../platform/settings';
import { hideBootFallback } from '../boot/bootFallback';
import { installCrashLogHandlers } from '../crash/crashLog';
import { showDamagedDatabase } from './damagedDatabaseNotice';
import type { BootSeams, DrawingsRuntime, MountedStore, RemoteDrawingWindows } from './seams';

export interface MainBootResult {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly notesStore: NotesStore;
  readonly drawings: DrawingsRuntime;
  readonly remoteWindows: RemoteDrawingWindows;
  /** The stores after the notes store, outermost first. */
  readonly stores: readonly MountedStore[];
}

export interface MainBootDeps {
  readonly createPlatformAdapter: () => PlatformAdapter;
  readonly seams: BootSeams;
  readonly desktop: boolean;
}

/** A started step: its failure is logged under `message` and changes nothing else. */
function started(step: Promise<unknown>, message: string): void {
  step.catch((err: unknown) => console.error(message, err));
}

/** The quick note's text: an empty first line, a plain-text note. */
export const QUICK_NOTE_INPUT = { content: '\n', contentType: 'text' } as const;

export async function runMainBoot({ createPlatformAdapter, seams, desktop }: MainBootDeps): Promise<MainBootResult> {
  const adapter = createPlatformAdapter();
  installCrashLogHandlers(adapter);
  const tracker = seams.startDrawingWindowTracker(adapter);
  seams.installClickProbe(adapter);
  await adapter.openDatabase();
  await runMigrations(adapter);

  started(seams.cleanupOrphanBackdrops(adapter), 'drawings: orphan backdrop scan failed');
  started(seams.cleanupStaleThumbnails(adapter), 'drawings: stale thumbnail scan failed');
  started(seams.cleanupStaleCaptureFrames(adapter), 'drawings: stale capture frame scan failed');
  adapter.deleteSetting(SETTING_KEYS.windowMode);
  // Both log their own failures and never reject; a damaged database is said aloud.
  void runDailyBackup(adapter, { onDamaged: showDamagedDatabase });
  void runTombstoneGcIfDue(adapter);

  const deviceId = getDeviceId(adapter);
  const remoteWindows = seams.createRemoteWindows(tracker);
  const drawings = await seams.createDrawingsRuntime(adapter, remoteWindows);
  // Tab pills and the panel eviction follow the runtime's unsaved drawings.
  if (drawings.dirtyDrawings !== undefined) installDirtyDrawingsSource(drawings.dirtyDrawings);
  try {
    await seams.cleanupOrphanDrawingDraftFiles(adapter);
  } catch (err) {
    console.error('drawings: orphan draft scan failed', err);
  }
  try {
    const moved = await seams.reconcileDrawingsOff(adapter, drawings);
    if (moved > 0) console.info(`drawings: section is off, ${moved} live drawing(s) moved to Trash`);
  } catch (err) {
    console.error('drawings: section reconciliation failed', err);
  }

  const drawingsEnabled = () => drawingsEnabledSetting.get(adapter);
  let store: NotesStore | null = null;
  const notesStore = createNotesStore(adapter, deviceId, {
    getTabsEnabled: () => tabsEnabledSetting.get(adapter),
    assertInvariants: false,
    confirmClosingTabs: drawings.confirmClosingTabs,
    confirmReplacingTab: drawings.confirmReplacingTab,
    onDrawingClosed: async (drawingId) => purgeRemovedBackdrop(adapter, await seams.drawingsDir(), drawingId),
    onActivateMainTabFailed: (error) =>
      reportFailure(
        (key) => i18n.t(key),
        '[tabs] failed to save and close the previous note',
        'editor.leavePreviousNoteFailedTitle',
        error,
      ),
    drawingsEnabled,
    onDrawingsSectionOff: drawings.notifySectionOff,
    openNoteWindow: (noteId, title) => {
      const own = store;
      return openNoteWindow(adapter, noteId, title, own?.getState().satelliteMruOrder ?? [], {
        ...(own ? { markPending: (ref) => own.markWindowPending(ref), dropEntry: (ref) => own.dropWindowEntry(ref) } : {}),
      });
    },
    windows: { windowLabelOf, emitWindowPresence },
  });
  store = notesStore;
  await notesStore.setView('notes');

  const context = { adapter, deviceId, notesStore };
  const stores: MountedStore[] = [];
  stores.push(...(await seams.createTagsStore(context)));
  stores.push(...(await seams.createFilterChipsStore(context)));
  stores.push(...(await seams.createQuickFiltersStore(context)));
  stores.push(...(await seams.createSavedFilterAndColourStores(context)));
  stores.push(...(await seams.createTasksStore(context)));

  if (desktop && (await getPendingQuickNote())) {
    await openQuickNoteWindow({
      adapter,
      createNote: () => notesStore.createNote(QUICK_NOTE_INPUT),
      title: i18n.t('editor.untitled'),
      mruOrder: notesStore.getState().satelliteMruOrder,
    });
  }
  hideBootFallback();
  return { adapter, deviceId, notesStore, drawings, remoteWindows, stores };
}
