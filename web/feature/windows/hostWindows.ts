// The application's windows as the satellite-window code sees them: which satellite windows are
// open, asking some or all of the others to close (each page's close handler saves and announces
// itself before its window goes, or asks the user and may keep its window), and creating one.

import type { TabRef } from '../../domain/workspace';
import { currentWindowLabel, hostWindow, invoke, isDesktopRuntime, listen } from '../../platform/host';
import { CLOSE_OUTCOME_EVENT, readCloseOutcome } from './events';
import { refFromWindowLabel, windowLabelOf } from './labels';
import type { SatelliteWindowOptions } from './windowOptions';

/**
 * How long a close waits for the windows it asked to close to be gone; a window whose page says it
 * is asking the user is waited for until the answer.
 */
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

/**
 * Asks every window but the calling one to close, and waits for them (the main window's exit
 * path): for each one until it is gone or its page says the user kept it, however long the user
 * takes to answer. Answers whether all of them went.
 */
export async function closeOtherWindows(): Promise<boolean> {
  if (!isDesktopRuntime()) return true;
  return closeLabels(new Set(await hostWindow.windowLabels()));
}

async function closeLabels(wanted: ReadonlySet<string>): Promise<boolean> {
  const self = currentWindowLabel();
  const open = (await hostWindow.windowLabels()).filter((label) => wanted.has(label) && label !== self);
  if (open.length === 0) return true;
  const asking = new Set<string>();
  const kept = new Set<string>();
  const stopOutcomes = listen(CLOSE_OUTCOME_EVENT, (payload) => {
    const outcome = readCloseOutcome(payload);
    if (outcome === null || !open.includes(outcome.label)) return;
    if (outcome.outcome === 'kept') kept.add(outcome.label);
    else asking.add(outcome.label);
  });
  try {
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
      const waiting = open.filter((label) => still.has(label) && !kept.has(label));
      if (waiting.length === 0) {
        const stayed = open.filter((label) => still.has(label));
        if (stayed.length > 0) console.info("[windows] windows kept open at the user's word:", stayed);
        return stayed.length === 0;
      }
      if (Date.now() >= end && !waiting.some((label) => asking.has(label))) {
        console.warn('[windows] windows still open after their close request:', waiting);
        return true;
      }
      await new Promise((resolve) => setTimeout(resolve, CLOSE_POLL_MS));
    }
  } finally {
    stopOutcomes();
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
