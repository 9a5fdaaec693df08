// The stored choice of each system-wide shortcut and the platform defaults.

import type { PlatformAdapter } from '../../platform/adapter';
import { currentPlatform, isAndroid, isDesktopRuntime } from '../../platform/runtime';
import { createSetting, dispatchSettingChange, GLOBAL_HOTKEY_CHANGE_EVENT, SETTING_KEYS, type Setting } from '../../platform/settings';
import { validateAccelerator } from './accelerator';
import type { HotkeyPlatform } from './hotkeyDisplay';

export type HotkeyAction = 'quick-note' | 'capture-screen';
/** Quick note first: every loop over the actions keeps this order. */
const HOTKEY_ACTIONS: readonly HotkeyAction[] = ['quick-note', 'capture-screen'];

export function isHotkeyAction(value: string): value is HotkeyAction {
  return (HOTKEY_ACTIONS as readonly string[]).includes(value);
}

export function otherHotkeyAction(action: HotkeyAction): HotkeyAction {
  return action === 'quick-note' ? 'capture-screen' : 'quick-note';
}

/** "default", "none" or an accelerator text. */
export type HotkeyPreference = string;

export const DEFAULT_HOTKEYS: Readonly<Record<HotkeyPlatform, Readonly<Record<HotkeyAction, string | null>>>> = {
  windows: { 'quick-note': 'Control+Shift+KeyN', 'capture-screen': null },
  macos: { 'quick-note': 'Shift+Super+KeyN', 'capture-screen': 'Shift+Super+Digit2' },
};

/** The defaults and the display style: macOS inside the desktop host there, Windows style elsewhere. */
export function hotkeyPlatform(): HotkeyPlatform {
  return isDesktopRuntime() && currentPlatform() === 'macos' ? 'macos' : 'windows';
}

/** The program registers its own shortcuts on Windows and macOS desktops only. */
export function globalHotkeysSupported(): boolean {
  if (!isDesktopRuntime() || isAndroid()) return false;
  const platform = currentPlatform();
  return platform === 'windows' || platform === 'macos';
}

/** Absent, or a text that is neither "none" nor a valid accelerator, reads "default". */
export function parseHotkeyPreference(stored: string | null): HotkeyPreference {
  if (stored === null) return 'default';
  if (stored === 'none') return 'none';
  return validateAccelerator(stored, null).ok ? stored : 'default';
}

const preferenceSetting = (storageKey: string): Setting<HotkeyPreference> =>
  createSetting<HotkeyPreference>({
    storageKey,
    changeEvent: GLOBAL_HOTKEY_CHANGE_EVENT,
    parse: parseHotkeyPreference,
    serialize: (value) => value,
  });

export const hotkeyPreferenceSettings: Readonly<Record<HotkeyAction, Setting<HotkeyPreference>>> = {
  'quick-note': preferenceSetting(SETTING_KEYS.globalHotkeyQuickNote),
  'capture-screen': preferenceSetting(SETTING_KEYS.globalHotkeyCaptureScreen),
};

export function readHotkeyPreference(adapter: PlatformAdapter, action: HotkeyAction): HotkeyPreference {
  return hotkeyPreferenceSettings[action].get(adapter);
}

/** Choosing the default (by name or by its combination) removes the key, so no copy of it is kept. */
export function writeHotkeyPreference(
  adapter: PlatformAdapter,
  action: HotkeyAction,
  value: HotkeyPreference,
  platform: HotkeyPlatform,
): void {
  const setting = hotkeyPreferenceSettings[action];
  if (value === 'default' || value === DEFAULT_HOTKEYS[platform][action]) {
    adapter.deleteSetting(setting.storageKey);
    dispatchSettingChange(GLOBAL_HOTKEY_CHANGE_EVENT);
    return;
  }
  setting.set(adapter, value);
}

export function effectiveAccelerator(preference: HotkeyPreference, action: HotkeyAction, platform: HotkeyPlatform): string | null {
  if (preference === 'none') return null;
  if (preference === 'default') return DEFAULT_HOTKEYS[platform][action];
  return preference;
}

/** Both actions' effective accelerators as stored now. */
export function storedAccelerators(adapter: PlatformAdapter, platform: HotkeyPlatform): Record<HotkeyAction, string | null> {
  return {
    'quick-note': effectiveAccelerator(readHotkeyPreference(adapter, 'quick-note'), 'quick-note', platform),
    'capture-screen': effectiveAccelerator(readHotkeyPreference(adapter, 'capture-screen'), 'capture-screen', platform),
  };
}
