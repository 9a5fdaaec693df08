// The program's host commands that pages send outside the platform adapter: one small wrapper
// each, a plain call with the command's camelCase arguments. Answers pass through unchanged and a
// failing command rejects with the host's text, unless a wrapper says otherwise. The database
// commands are the adapter's own (adapter/desktopDatabase.ts); `enumerate_monitors` is never sent.

import { invoke } from './host/ipc';
import { isDesktopRuntime } from './host/runtime';
import type { CaptureResult } from './adapter/types';

/** One action's state after `apply_global_hotkeys`: the accelerator registered now (or null) and why a wish was not met. */
export interface HotkeyStatus {
  readonly action: string;
  readonly active: string | null;
  readonly error: string | null;
}

export interface DesiredGlobalHotkeys {
  readonly quickNote: string | null;
  readonly captureScreen: string | null;
}

export interface TrayMenuLabels {
  readonly quickNote: string;
  readonly captureScreen: string;
  readonly open: string;
  readonly quit: string;
}

export type ScreenshotPermission = 'granted' | 'declined' | 'noDialog';

// Windows and launch flags.
export const showMainWindow = (): Promise<void> => invoke<void>('show_main_window');
/**
 * After a capture left without a drawing: shows the main window, and gives the keyboard back to
 * the window that had it when the capture was asked for from outside (a quick note being typed
 * into); to the main window when that was the main window or nothing is known.
 */
export const showMainWindowGivingFocusBack = (): Promise<void> => invoke<void>('show_main_window', { giveFocusBack: true });
export const hasWarnedWindowCount = (): Promise<boolean> => invoke<boolean>('has_warned_window_count');
export const markWarnedWindowCount = (): Promise<void> => invoke<void>('mark_warned_window_count');
export const getPendingQuickNote = (): Promise<boolean> => invoke<boolean>('get_pending_quick_note');
export const getPendingCaptureScreen = (): Promise<boolean> => invoke<boolean>('get_pending_capture_screen');
/** This page listens for keys now: the keys its window kept while the page started reach it, in order. */
export const releaseWindowKeys = (): Promise<void> => invoke<void>('window.release_keys');

// Tray, background presence and system-wide shortcuts.
export const setTrayEnabled = (enabled: boolean): Promise<void> => invoke<void>('set_tray_enabled', { enabled });
export const setTrayMenuLabels = (labels: TrayMenuLabels): Promise<void> =>
  invoke<void>('set_tray_menu_labels', {
    quickNote: labels.quickNote,
    captureScreen: labels.captureScreen,
    open: labels.open,
    quit: labels.quit,
  });
export const enableBackgroundPresence = (status: string, reason: string): Promise<boolean> =>
  invoke<boolean>('enable_background_presence', { status, reason });
export const clearBackgroundPresence = (): Promise<void> => invoke<void>('clear_background_presence');
export const getQuickNoteCommand = (): Promise<string> => invoke<string>('get_quick_note_command');
export const getCaptureScreenCommand = (): Promise<string> => invoke<string>('get_capture_screen_command');
export const getSessionType = (): Promise<string> => invoke<string>('get_session_type');
export const applyGlobalHotkeys = (desired: DesiredGlobalHotkeys): Promise<HotkeyStatus[]> =>
  invoke<HotkeyStatus[]>('apply_global_hotkeys', { desired: { quickNote: desired.quickNote, captureScreen: desired.captureScreen } });
export const touchDiagPath = (): Promise<string | null> => invoke<string | null>('touch_diag_path');

/** The value of XDG_CURRENT_DESKTOP, or "" when it is not set. */
export async function getDesktopEnvironment(): Promise<string> {
  const value = await invoke<unknown>('get_desktop_environment');
  return typeof value === 'string' ? value : '';
}

/** Appends a line to the touch-diagnostics log; failures are ignored. */
export async function touchDiagLog(line: string): Promise<void> {
  await invoke('touch_diag_log', { line }).catch(() => {});
}

/** Whether the program runs as a Flatpak; false outside the desktop host and on any failure. */
export async function isFlatpak(): Promise<boolean> {
  if (!isDesktopRuntime()) return false;
  try {
    return (await invoke<unknown>('is_flatpak')) === true;
  } catch (err) {
    console.error('[platform] failed to detect flatpak packaging', err);
    return false;
  }
}

// Capture, export and folders.
export const requestScreenshotPermission = (): Promise<ScreenshotPermission> =>
  invoke<ScreenshotPermission>('request_screenshot_permission');
export const saveCaptureRegion = (
  srcPath: string,
  region: { x: number; y: number; width: number; height: number },
  drawingId: string,
): Promise<CaptureResult> =>
  invoke<CaptureResult>('save_capture_region', {
    srcPath,
    x: region.x,
    y: region.y,
    width: region.width,
    height: region.height,
    drawingId,
  });
/** The written path, or null when the file exists and `overwrite` is false. */
export const saveDrawingExport = (
  srcPath: string,
  outputDir: string | null,
  fileName: string,
  overwrite: boolean,
): Promise<string | null> => invoke<string | null>('save_drawing_export', { srcPath, outputDir, fileName, overwrite });
export const screenshotExportExists = (outputDir: string | null, fileName: string): Promise<boolean> =>
  invoke<boolean>('screenshot_export_exists', { outputDir, fileName });
export const exportDirMatches = (outputDir: string | null, dir: string): Promise<boolean> =>
  invoke<boolean>('export_dir_matches', { outputDir, dir });
export const exportDialogDefaultPath = (outputDir: string | null, lastDir: string | null, fileName: string): Promise<string> =>
  invoke<string>('export_dialog_default_path', { outputDir, lastDir, fileName });

// An exit without asking (the desktop ends the program: a logout, a shutdown) and the notes' texts
// the database refused meanwhile.
/** This page has saved what it holds for an exit without asking; the host ends once every page has. */
export const exitReady = (): Promise<void> => invoke<void>('app.exit_ready');
export interface RescuedNotes {
  /** The files written, one per note taken. */
  readonly files: readonly string[];
  /** The ids of the notes no folder took. */
  readonly lost: readonly string[];
}
/** Writes the texts as files into a folder outside the data folder, for the next start to tell of. */
export const rescueUnsavedNotes = (notes: readonly { id: string; title: string; text: string }[]): Promise<RescuedNotes> =>
  invoke<RescuedNotes>('rescue_unsaved_notes', { notes: notes.map(({ id, title, text }) => ({ id, title, text })) });
/** The folders holding notes' texts kept at an earlier exit that the user has not been told of. */
export const unsavedNotesNotice = (): Promise<{ readonly folders: readonly string[] }> =>
  invoke<{ readonly folders: readonly string[] }>('unsaved_notes_notice');
/** The user has seen the notice of that folder; its files stay. */
export const dismissUnsavedNotesNotice = (folder: string): Promise<boolean> => invoke<boolean>('dismiss_unsaved_notes_notice', { folder });
