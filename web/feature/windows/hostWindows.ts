// The application's windows as the satellite-window code sees them: which satellite windows are
// open, asking some or all of the others to close (each page's close handler saves and announces
// itself before its window goes), and creating one.

import type { TabRef } from '../../domain/workspace';
import { currentWindowLabel, hostWindow, invoke, isDesktopRuntime } from '../../platform/host';
import { refFromWindowLabel, windowLabelOf } from './labels';
import type { SatelliteWindowOptions } from './windowOptions';

/** How long a close waits for the windows it asked to close to be gone. */
const CLOSE_WAIT_MS = 10_000;
const CLOSE_POLL_MS = 100;

/** The refs of every open satellite window (the host's window list, oldest first). */
export async function listOpenEntityWindows(): Promise<TabRef[]> {
  const refs: TabRef[] = [];
  for (const label of await hostWindow.windowLabels()) {
    const ref = refFromWindowLabel(label);
    if (ref !== null) refs.push(ref);
  }
  return refs;
}

/** Whether the window `label` is open; outside the desktop host there are no windows to be gone. */
export async function windowExists(label: string): Promise<boolean> {
  if (!isDesktopRuntime()) return true;
  return (await hostWindow.windowLabels()).includes(label);
}

/** Asks the satellite windows of the refs (never the calling window) to close, and waits for them. */
export async function closeEntityWindows(refs: readonly TabRef[]): Promise<void> {
  if (!isDesktopRuntime()) return;
  await closeLabels(new Set(refs.map(windowLabelOf)));
}

/** Asks every window but the calling one to close, and waits for them (the main window's exit path). */
export async function closeOtherWindows(): Promise<void> {
  if (!isDesktopRuntime()) return;
  await closeLabels(new Set(await hostWindow.windowLabels()));
}

async function closeLabels(wanted: ReadonlySet<string>): Promise<void> {
  const self = currentWindowLabel();
  const open = (await hostWindow.windowLabels()).filter((label) => wanted.has(label) && label !== self);
  if (open.length === 0) return;
  await Promise.all(
    open.map((label) =>
      hostWindow.close(label).catch((err: unknown) => {
        // Gone between the listing and the request: nothing to wait for.
        if (!String(err instanceof Error ? err.message : err).startsWith('window not found: ')) throw err;
      }),
    ),
  );
  // A close request is answered before the window's page has saved and closed it.
  const end = Date.now() + CLOSE_WAIT_MS;
  for (;;) {
    const still = new Set(await hostWindow.windowLabels());
    if (!open.some((label) => still.has(label))) return;
    if (Date.now() >= end) {
      console.warn(
        '[windows] windows still open after their close request:',
        open.filter((label) => still.has(label)),
      );
      return;
    }
    await new Promise((resolve) => setTimeout(resolve, CLOSE_POLL_MS));
  }
}

/** Creates the window `label`; resolves once it exists, rejects with the host's text. */
export async function createSatelliteWindow(label: string, options: SatelliteWindowOptions): Promise<void> {
  await invoke('webview.create_webview_window', { options: { label, ...options } });
}

/** Closes the window `label` at once, without a close request. */
export async function destroyWindow(label: string): Promise<void> {
  await hostWindow.destroy(label);
}
