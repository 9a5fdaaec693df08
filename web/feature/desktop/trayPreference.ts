// The tray preference (`kelpa:tray-enabled`): the icon's visibility, hide-or-exit on close, and
// the background-presence request. It has no change event: readers read the storage each time.

import type { PlatformAdapter } from '../../platform/adapter';
import { clearBackgroundPresence, enableBackgroundPresence, setTrayEnabled } from '../../platform/commands';
import { isDesktopRuntime } from '../../platform/runtime';
import { readTrayEnabled, SETTING_KEYS } from '../../platform/settings';

export { readTrayEnabled };

/** Stores "true" or "false"; dispatches no event. */
function writeTrayEnabled(adapter: PlatformAdapter, enabled: boolean): void {
  adapter.setSetting(SETTING_KEYS.trayEnabled, enabled ? 'true' : 'false');
}

/** Asks the desktop to let the program run in the background; a failure is only logged. */
export async function requestBackgroundPresence(status: string, reason: string): Promise<void> {
  try {
    await enableBackgroundPresence(status, reason);
  } catch (err) {
    console.error('[tray] GNOME background presence request failed', err);
  }
}

/**
 * The settings switch: stores the value first (also outside the desktop host), then shows or hides
 * the icon (a failure rejects) and makes or clears the background-presence request.
 */
export async function applyTrayPreference(
  adapter: PlatformAdapter,
  enabled: boolean,
  statusText: () => string,
  reasonText: () => string,
): Promise<void> {
  writeTrayEnabled(adapter, enabled);
  if (!isDesktopRuntime()) return;
  await setTrayEnabled(enabled);
  if (enabled) {
    await requestBackgroundPresence(statusText(), reasonText());
    return;
  }
  try {
    await clearBackgroundPresence();
  } catch (err) {
    console.error('[tray] failed to clear GNOME background status', err);
  }
}
