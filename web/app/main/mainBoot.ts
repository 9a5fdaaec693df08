// The boot of the main window, step by step and in this order. Awaited steps that fail end the
// boot (the caller shows the boot fallback); started steps only log. Nothing is published before
// every store exists. The boot waits for the notes list's first records only; the rest of the list
// arrives after the shell shows.

import { learnBackupsFolder, runDailyBackup } from '../../domain/backup';
import { getDeviceId } from '../../domain/device';
import { purgeRemovedBackdrop } from '../../domain/drawings';
import { hasIndex } from '../../domain/db/indexes';
import { EMPTY_UNCHANGED_INDEX } from '../../domain/db/listPredicates';
import { runMigrations } from '../../domain/migrations';
import { runTombstoneGcIfDue } from '../../domain/purge';
import { catchUpPendingNoteLinks } from '../../feature/notes-crud/notesRepository';
import { createNotesStore, type NotesStore } from '../../stores/notes-store';
import { emitWindowPresence, openNoteWindow, openQuickNoteWindow, windowLabelOf, type WindowEviction } from '../../feature/windows';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { getPendingQuickNote } from '../../platform/commands';
import { reportFailure } from '../../platform/notifications';
import { drawingsEnabledSetting, SETTING_KEYS, tabsEnabledSetting } from '../../platform/settings';
import { installCrashLogHandlers } from '../crash/crashLog';
import type { DrawingsRuntime, DrawingWindowTracker, MountedStore, RemoteDrawingWindows, StoreStep } from './bootTypes';
import { showDamagedDatabase } from './damagedDatabaseNotice';
import type { DrawingFileScans } from './drawingFileScans';

export interface MainBootResult {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly notesStore: NotesStore;
  readonly drawings: DrawingsRuntime;
  readonly remoteWindows: RemoteDrawingWindows;
  /** Which open window may close to make room for another. */
  readonly isEvictable: WindowEviction;
  /** The stores after the notes store, outermost first. */
  readonly stores: readonly MountedStore[];
}

/** What the main window's boot is made of; its root passes the real parts, a test its fakes. */
export interface MainBootParts {
  readonly createPlatformAdapter: () => PlatformAdapter;
  readonly desktop: boolean;
  readonly startDrawingWindowTracker: (adapter: PlatformAdapter) => DrawingWindowTracker;
  readonly createRemoteWindows: (tracker: DrawingWindowTracker) => RemoteDrawingWindows;
  readonly installClickProbe: (adapter: PlatformAdapter) => void;
  readonly scans: DrawingFileScans;
  readonly createDrawingsRuntime: (adapter: PlatformAdapter, remote: RemoteDrawingWindows) => Promise<DrawingsRuntime>;
  /** The stores after the notes store, outermost first; made at the same time as the list loads. */
  readonly stores: readonly StoreStep[];
}

/** A started step: its failure is logged under `message` and changes nothing else. */
function started(step: Promise<unknown>, message: string): void {
  step.catch((err: unknown) => console.error(message, err));
}

/** The quick note's text: an empty first line, a plain-text note. */
export const QUICK_NOTE_INPUT = { content: '\n', contentType: 'text' } as const;

export async function runMainBoot(parts: MainBootParts): Promise<MainBootResult> {
  const { scans, desktop } = parts;
  const adapter = parts.createPlatformAdapter();
  installCrashLogHandlers(adapter);
  const tracker = parts.startDrawingWindowTracker(adapter);
  parts.installClickProbe(adapter);
  await adapter.openDatabase();
  void learnBackupsFolder(adapter);
  await runMigrations(adapter);
  // Whether the host added its supporting indexes, asked now: the first counts of the notes place
  // name one of them when it is there.
  void hasIndex(adapter, EMPTY_UNCHANGED_INDEX).catch(() => undefined);

  started(scans.orphanBackdrops(adapter), 'drawings: orphan backdrop scan failed');
  started(scans.staleThumbnails(adapter), 'drawings: stale thumbnail scan failed');
  started(scans.staleCaptureFrames(adapter), 'drawings: stale capture frame scan failed');
  adapter.deleteSetting(SETTING_KEYS.windowMode);

  const deviceId = getDeviceId(adapter);
  const remoteWindows = parts.createRemoteWindows(tracker);
  const drawings = await parts.createDrawingsRuntime(adapter, remoteWindows);
  try {
    await scans.orphanDraftFiles(adapter);
  } catch (err) {
    console.error('drawings: orphan draft scan failed', err);
  }
  try {
    const moved = await drawings.reconcileSectionOff();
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
    onDrawingClosed: async (drawingId) => purgeRemovedBackdrop(adapter, await drawings.drawingsDir(), drawingId),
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
        isEvictable: tracker.isEvictable,
        ...(own ? { markPending: (ref) => own.markWindowPending(ref), dropEntry: (ref) => own.dropWindowEntry(ref) } : {}),
      });
    },
    windows: { windowLabelOf, emitWindowPresence },
  });
  store = notesStore;
  const shown = notesStore.showView('notes');
  const context = { adapter, deviceId, notesStore };
  // The day's backup (with its check of the whole file) and the tombstone clean-up read every row:
  // they start once the first cards show, never ahead of them. Both log their own failures and
  // never reject; a damaged database is said aloud.
  void shown
    .catch(() => undefined)
    .then(() => {
      void runDailyBackup(adapter, { onDamaged: showDamagedDatabase });
      void runTombstoneGcIfDue(adapter);
      // Link rows a program that ended after a note's text and before its links did not write.
      void catchUpPendingNoteLinks(adapter).catch((err: unknown) => console.error('[boot] the pending link rows were not written', err));
    });
  const [, made] = await Promise.all([shown, Promise.all(parts.stores.map((step) => step(context)))]);
  const stores: readonly MountedStore[] = made.flat();

  if (desktop && (await getPendingQuickNote())) {
    await openQuickNoteWindow({
      adapter,
      createNote: () => notesStore.createNote(QUICK_NOTE_INPUT),
      title: i18n.t('editor.untitled'),
      mruOrder: notesStore.getState().satelliteMruOrder,
      isEvictable: tracker.isEvictable,
    });
  }
  return { adapter, deviceId, notesStore, drawings, remoteWindows, isEvictable: tracker.isEvictable, stores };
}
