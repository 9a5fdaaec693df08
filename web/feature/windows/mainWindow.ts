// The main window as other windows need it: there to take what they hand back. Windows may
// outlive it; asked to show it then, the host builds it anew, and a hand-over waits until the new
// page listens (it says so with "main-window-ready" once it does).

import type { PlatformAdapter } from '../../platform/adapter';
import { windowExists } from './hostWindows';

const MAIN_WINDOW_READY_EVENT = 'main-window-ready';
const MAIN_WINDOW_LABEL = 'main';

/** The main page, its listeners installed: tells the other windows. A failed send is logged. */
export function announceMainWindowReady(adapter: Pick<PlatformAdapter, 'emitEvent'>): void {
  adapter
    .emitEvent(MAIN_WINDOW_READY_EVENT, null)
    .catch((err: unknown) => console.error(`[windows] failed to send "${MAIN_WINDOW_READY_EVENT}"`, err));
}

/**
 * Resolves once the main window is there to take events: at once when it is open; else after
 * `show` (the host builds it again) and its page's word that it listens.
 */
export async function ensureMainWindow(adapter: Pick<PlatformAdapter, 'onEvent'>, show: () => Promise<void>): Promise<void> {
  if (await windowExists(MAIN_WINDOW_LABEL)) return;
  let stop: () => void = () => {};
  const ready = new Promise<void>((resolve) => {
    stop = adapter.onEvent(MAIN_WINDOW_READY_EVENT, () => resolve());
  });
  try {
    await show();
    await ready;
  } finally {
    stop();
  }
}
