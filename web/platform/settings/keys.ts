// Every per-user setting of the pages, kept in the page storage under keys that begin with
// "kelpa:" (the colour scheme, kept by the component library, under "kelpa-color-scheme").
// Keys with a change event are settings of the factories; the plain keys are read through the
// adapter whenever they are needed.

import type { PlatformAdapter } from '../adapter/types';
import { isAndroid } from '../runtime';
import {
  changeEventOf,
  createBooleanSetting,
  createChoiceSetting,
  createIntegerSetting,
  createOrderSetting,
  createSetting,
  type Setting,
} from './setting';

export const SETTING_KEYS = {
  language: 'kelpa:language',
  colorScheme: 'kelpa-color-scheme',
  tabsEnabled: 'kelpa:tabs-enabled',
  windowsEnabled: 'kelpa:windows-enabled',
  maxSatelliteWindows: 'kelpa:max-satellite-windows',
  maxMountedEditors: 'kelpa:max-mounted-editors',
  batchOpenWarning: 'kelpa:batch-open-warning',
  noteBodyLines: 'kelpa:note-body-lines',
  drawingsEnabled: 'kelpa:drawings-enabled',
  tasksEnabled: 'kelpa:tasks-enabled',
  editorNoteColor: 'kelpa:editor-note-color',
  satelliteNoteColor: 'kelpa:satellite-note-color',
  scrollbarStylingEnabled: 'kelpa:scrollbar-styling-enabled',
  sidebarCollapsed: 'kelpa:sidebar-collapsed',
  sidebarHidden: 'kelpa:sidebar-hidden',
  micaEnabled: 'kelpa:mica-enabled',
  micaEffectType: 'kelpa:mica-effect-type',
  viewMode: 'kelpa:view-mode',
  weekStart: 'kelpa:week-start',
  notesOrder: 'kelpa:notes-order',
  tasksOrder: 'kelpa:tasks-order',
  drawingsOrder: 'kelpa:drawings-order',
  drawingsViewMode: 'kelpa:drawings-view-mode',
  drawingsGalleryZoom: 'kelpa:drawings-gallery-zoom',
  globalHotkeyQuickNote: 'kelpa:global-hotkey:quick-note',
  globalHotkeyCaptureScreen: 'kelpa:global-hotkey:capture-screen',
  pinnedSettings: 'kelpa:pinned-settings',
  editorWidthPx: 'kelpa:editor-width-px',
  trayEnabled: 'kelpa:tray-enabled',
  deviceName: 'kelpa:device-name',
  deviceId: 'kelpa:device-id',
  tombstoneGcLastRun: 'kelpa:tombstone-gc-last-run',
  capturePermission: 'kelpa:capture-permission',
  clickProbe: 'kelpa:click-probe',
  screenshotsDir: 'kelpa:screenshots-dir',
  screenshotsFilenamePattern: 'kelpa:screenshots-filename-pattern',
  drawingExportLastDir: 'kelpa:drawing-export-last-dir',
  /** Obsolete: removed at every main-window boot, never read. */
  windowMode: 'kelpa:window-mode',
} as const;

/** The one change event of both system-wide shortcut keys. */
export const GLOBAL_HOTKEY_CHANGE_EVENT = 'kelpa:global-hotkey-change';

/** Asks the application shell of this page to show the settings page (never stored). */
export const OPEN_SETTINGS_EVENT = 'kelpa:open-settings';

const bool = (storageKey: string, defaultValue: boolean) =>
  createBooleanSetting({ storageKey, changeEvent: changeEventOf(storageKey), defaultValue });

const integer = (storageKey: string, defaultValue: number, min: number, max: number) =>
  createIntegerSetting({ storageKey, changeEvent: changeEventOf(storageKey), defaultValue, min, max });

const choice = <T extends string>(storageKey: string, values: readonly T[], defaultValue: T) =>
  createChoiceSetting({ storageKey, changeEvent: changeEventOf(storageKey), values, defaultValue });

export const tabsEnabledSetting = bool(SETTING_KEYS.tabsEnabled, false);

const windowsEnabledStored = bool(SETTING_KEYS.windowsEnabled, false);
/** Satellite windows may open only while this reads true; always false on Android. */
export const windowsEnabledSetting: Setting<boolean> = {
  ...windowsEnabledStored,
  parse: (stored) => !isAndroid() && windowsEnabledStored.parse(stored),
  get: (adapter) => !isAndroid() && windowsEnabledStored.get(adapter),
};

export const maxSatelliteWindowsSetting = integer(SETTING_KEYS.maxSatelliteWindows, 10, 1, 50);
export const maxMountedEditorsSetting = integer(SETTING_KEYS.maxMountedEditors, 20, 4, 50);
export const batchOpenWarningSetting = integer(SETTING_KEYS.batchOpenWarning, 20, 1, 100);

/** 1 to 50 lines; a stored value outside that reads the default 5 (not clamped), a write is clamped. */
export const noteBodyLinesSetting = createSetting<number>({
  storageKey: SETTING_KEYS.noteBodyLines,
  changeEvent: changeEventOf(SETTING_KEYS.noteBodyLines),
  parse: (stored) => {
    const n = stored === null ? Number.NaN : Number.parseInt(stored, 10);
    return Number.isNaN(n) || n < 1 || n > 50 ? 5 : n;
  },
  serialize: (value) => String(Number.isFinite(value) ? Math.min(50, Math.max(1, Math.trunc(value))) : 5),
});

export const drawingsEnabledSetting = bool(SETTING_KEYS.drawingsEnabled, true);
export const tasksEnabledSetting = bool(SETTING_KEYS.tasksEnabled, true);
export const editorNoteColorSetting = bool(SETTING_KEYS.editorNoteColor, false);
export const satelliteNoteColorSetting = bool(SETTING_KEYS.satelliteNoteColor, false);
export const scrollbarStylingEnabledSetting = bool(SETTING_KEYS.scrollbarStylingEnabled, false);
export const sidebarCollapsedSetting = bool(SETTING_KEYS.sidebarCollapsed, false);
export const sidebarHiddenSetting = bool(SETTING_KEYS.sidebarHidden, false);

/** On only for the exact text "true" ("1" reads off, unlike the boolean settings). */
export const micaEnabledSetting = createSetting<boolean>({
  storageKey: SETTING_KEYS.micaEnabled,
  changeEvent: changeEventOf(SETTING_KEYS.micaEnabled),
  parse: (stored) => stored === 'true',
  serialize: (value) => (value ? 'true' : 'false'),
});

export type MicaEffect = 'mica' | 'micaAlt' | 'acrylic';
export const micaEffectTypeSetting = choice<MicaEffect>(SETTING_KEYS.micaEffectType, ['mica', 'micaAlt', 'acrylic'], 'mica');

export type ViewMode = 'grid' | 'list';
export const viewModeSetting = choice<ViewMode>(SETTING_KEYS.viewMode, ['grid', 'list'], 'grid');

export type WeekStart = 'monday' | 'sunday';
export const weekStartSetting = choice<WeekStart>(SETTING_KEYS.weekStart, ['monday', 'sunday'], 'monday');

export const NOTES_SORT_FIELDS = ['relevance', 'updated_at', 'created_at', 'title'] as const;
export const LIST_SORT_FIELDS = ['updated_at', 'created_at', 'title'] as const;
export type NotesSortField = (typeof NOTES_SORT_FIELDS)[number];
export type ListSortField = (typeof LIST_SORT_FIELDS)[number];

export const notesOrderSetting = createOrderSetting<NotesSortField>({
  storageKey: SETTING_KEYS.notesOrder,
  changeEvent: changeEventOf(SETTING_KEYS.notesOrder),
  sortFields: NOTES_SORT_FIELDS,
});
export const tasksOrderSetting = createOrderSetting<ListSortField>({
  storageKey: SETTING_KEYS.tasksOrder,
  changeEvent: changeEventOf(SETTING_KEYS.tasksOrder),
  sortFields: LIST_SORT_FIELDS,
});
export const drawingsOrderSetting = createOrderSetting<ListSortField>({
  storageKey: SETTING_KEYS.drawingsOrder,
  changeEvent: changeEventOf(SETTING_KEYS.drawingsOrder),
  sortFields: LIST_SORT_FIELDS,
});

export type DrawingsViewMode = 'gallery' | 'list';
export const drawingsViewModeSetting = choice<DrawingsViewMode>(SETTING_KEYS.drawingsViewMode, ['gallery', 'list'], 'gallery');

export type DrawingsGalleryZoom = 'small' | 'medium' | 'large';
export const drawingsGalleryZoomSetting = choice<DrawingsGalleryZoom>(
  SETTING_KEYS.drawingsGalleryZoom,
  ['small', 'medium', 'large'],
  'medium',
);

// --- plain keys -----------------------------------------------------------------------------

/** The tray preference: on only for "true", never on Android. */
export function readTrayEnabled(adapter: PlatformAdapter): boolean {
  return !isAndroid() && adapter.getSetting(SETTING_KEYS.trayEnabled) === 'true';
}

/** The editor width in pixels, or null (automatic) for anything that is not a finite number above 0. */
export function readEditorWidthPx(adapter: PlatformAdapter): number | null {
  const stored = adapter.getSetting(SETTING_KEYS.editorWidthPx);
  if (stored === null || stored.trim() === '') return null;
  const n = Number(stored);
  return Number.isFinite(n) && n > 0 ? n : null;
}

export function writeEditorWidthPx(adapter: PlatformAdapter, px: number | null): void {
  if (px === null) adapter.deleteSetting(SETTING_KEYS.editorWidthPx);
  else adapter.setSetting(SETTING_KEYS.editorWidthPx, String(px));
}

export type CapturePermission = 'granted' | 'denied' | 'unknown';

export function readCapturePermission(adapter: PlatformAdapter): CapturePermission {
  const stored = adapter.getSetting(SETTING_KEYS.capturePermission);
  return stored === 'granted' || stored === 'denied' ? stored : 'unknown';
}

/** Writing unknown removes the key. */
export function writeCapturePermission(adapter: PlatformAdapter, value: CapturePermission): void {
  if (value === 'unknown') adapter.deleteSetting(SETTING_KEYS.capturePermission);
  else adapter.setSetting(SETTING_KEYS.capturePermission, value);
}

function platformName(platformText: string): string {
  const text = platformText.toLowerCase();
  if (text.includes('mac')) return 'Mac';
  if (text.includes('win')) return 'Windows';
  if (text.includes('linux')) return 'Linux';
  return 'Устройство';
}

/**
 * The device's display name, created on first read as "{platform} · {code}": the platform from
 * the browser's platform text, the code the first four characters of a random UUID in upper case.
 */
export function readDeviceName(adapter: PlatformAdapter): string {
  const stored = adapter.getSetting(SETTING_KEYS.deviceName);
  if (stored !== null) return stored;
  const platformText = typeof navigator === 'undefined' ? '' : navigator.platform || navigator.userAgent;
  const name = `${platformName(platformText)} · ${crypto.randomUUID().slice(0, 4).toUpperCase()}`;
  adapter.setSetting(SETTING_KEYS.deviceName, name);
  return name;
}
