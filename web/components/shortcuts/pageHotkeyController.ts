// The page's one shortcut controller: the host registers the shortcuts on Windows and macOS
// desktops; elsewhere every wish is answered as granted on the page.

import {
  createHotkeyController,
  globalHotkeysSupported,
  grantEveryWish,
  hotkeyPlatform,
  type HotkeyController,
} from '../../domain/settings-screen';
import { applyGlobalHotkeys } from '../../platform/commands';
import { currentPlatform, isAndroid, isDesktopRuntime } from '../../platform/runtime';

let controller: HotkeyController | null = null;

export function pageHotkeyController(): HotkeyController {
  controller ??= createHotkeyController(globalHotkeysSupported() ? applyGlobalHotkeys : grantEveryWish, hotkeyPlatform());
  return controller;
}

/** On a Linux desktop the user binds the launch commands in the desktop's own shortcut settings. */
export function usesLaunchCommands(): boolean {
  return isDesktopRuntime() && !isAndroid() && currentPlatform() === 'linux';
}
