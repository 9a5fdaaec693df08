// What closing the main window does: hide it (tray preference on) or end the program. The tray's
// Quit marks the next close as an exit.

import type { PlatformAdapter } from '../../platform/adapter';
import { readTrayEnabled } from '../../platform/settings';

export type CloseMode = 'exit' | 'hide';

let appExitRequested = false;

export function markAppExit(): void {
  appExitRequested = true;
}

/** Called once per close request of the main window; consumes the exit mark. */
export function resolveMainCloseMode(adapter: PlatformAdapter): CloseMode {
  if (appExitRequested) {
    appExitRequested = false;
    return 'exit';
  }
  return readTrayEnabled(adapter) ? 'hide' : 'exit';
}
