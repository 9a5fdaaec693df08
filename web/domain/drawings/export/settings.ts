// The settings of drawing exports, read anew at every use: the screenshots folder, the file-name
// pattern of automatic exports and the folder of the last file chosen in the save dialog.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { SETTING_KEYS } from '../../../platform/settings/keys';

type Settings = Pick<PlatformAdapter, 'getSetting' | 'setSetting' | 'deleteSetting'>;

/** The folder key of the automatic export: the folder setting as stored, or "" when absent or blank. */
export function exportFolderKey(setting: string | null): string {
  return setting === null || setting.trim() === '' ? '' : setting;
}

/** The screenshots folder as the user set it; null means the default folder. */
export function readScreenshotsDir(settings: Settings): string | null {
  return settings.getSetting(SETTING_KEYS.screenshotsDir);
}

/** null deletes the key (back to the default folder). */
export function writeScreenshotsDir(settings: Settings, dir: string | null): void {
  if (dir === null) settings.deleteSetting(SETTING_KEYS.screenshotsDir);
  else settings.setSetting(SETTING_KEYS.screenshotsDir, dir);
}

/** The stored pattern; the export flows make an absent or invalid one the default. */
export function readExportPattern(settings: Settings): string | null {
  return settings.getSetting(SETTING_KEYS.screenshotsFilenamePattern);
}

export function writeExportPattern(settings: Settings, pattern: string): void {
  settings.setSetting(SETTING_KEYS.screenshotsFilenamePattern, pattern);
}

export function readLastExportDir(settings: Settings): string | null {
  return settings.getSetting(SETTING_KEYS.drawingExportLastDir);
}

export function writeLastExportDir(settings: Settings, dir: string): void {
  settings.setSetting(SETTING_KEYS.drawingExportLastDir, dir);
}
