// A screen capture from the main page: the drawings-section guard, the permission gate for
// captures asked for inside the window on Linux, then the main window steps aside, the primary
// monitor is captured into capture-tmp while the overlay's window is made, and the overlay shows
// that frame. The overlay brings the main window back when it is done; on any failure here it
// comes back at once.

import { resolveCaptureTempDir } from '../../domain/drawings/paths/layout';
import type { PlatformAdapter } from '../../platform/adapter';
import { isFlatpak, requestScreenshotPermission, showMainWindow } from '../../platform/commands';
import { hostWindow } from '../../platform/host';
import { currentPlatform } from '../../platform/runtime';
import { drawingsEnabledSetting, readCapturePermission, writeCapturePermission } from '../../platform/settings';
import { describeCaptureFailure, permissionNeededNotice } from './captureFailure';
import { openCaptureWindow, prepareCaptureWindow, type PreparedCaptureWindow } from './captureWindow';
import type { CaptureNotices } from './notices';
import {
  ensureCapturePermission,
  promptCapturePermission,
  rememberCapturePermission,
  type CapturePermissionContext,
} from './permissionSteps';

/** "window": asked for inside the main window; "external": the event or the pending launch flag. */
export type CaptureOrigin = 'window' | 'external';

/** The pause between hiding the main window and taking the screen, so the window is not in it. */
export const HIDE_SETTLE_MS = 250;

export interface CaptureStartOptions {
  readonly notices: CaptureNotices;
  /** Waits `ms`; a test may shorten it. */
  readonly wait?: (ms: number) => Promise<void>;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function capturePermissionContext(adapter: PlatformAdapter, options: CaptureStartOptions): CapturePermissionContext {
  return {
    read: () => readCapturePermission(adapter),
    write: (memo) => writeCapturePermission(adapter, memo),
    request: requestScreenshotPermission,
    showMainWindow,
    startCapture: () => requestScreenCapture(adapter, 'window', options),
    notify: options.notices,
  };
}

/** The one entry to a capture: checks the drawings section, then starts it without waiting. */
export function requestScreenCapture(adapter: PlatformAdapter, origin: CaptureOrigin, options: CaptureStartOptions): void {
  if (!drawingsEnabledSetting.get(adapter)) {
    options.notices.sectionOff('capture');
    return;
  }
  void startScreenCapture(adapter, origin, options);
}

/** Settles when the overlay has been asked for or the failure has been shown; never rejects. */
export async function startScreenCapture(adapter: PlatformAdapter, origin: CaptureOrigin, options: CaptureStartOptions): Promise<void> {
  const context = capturePermissionContext(adapter, options);
  if (origin === 'window' && currentPlatform() === 'linux') {
    const notice = permissionNeededNotice('', { flatpak: await isFlatpak() });
    if (!(await ensureCapturePermission(context, notice))) return;
  }
  let prepared: Promise<PreparedCaptureWindow | null> = Promise.resolve(null);
  try {
    await hostWindow.hide();
    // The overlay's window and page are made during the pause and the capture; made after them,
    // its start would come on top of theirs. A window that could not be made is asked for again
    // with its frame.
    prepared = prepareCaptureWindow(adapter).catch((err: unknown) => {
      console.error('[capture] failed to prepare the overlay window', err);
      return null;
    });
    await (options.wait ?? sleep)(HIDE_SETTLE_MS);
    const folder = await resolveCaptureTempDir(adapter);
    if (folder === null) throw new Error('screen capture needs the desktop program');
    const frame = await adapter.captureMonitor(folder);
    console.info('[capture] frame', frame.width, 'x', frame.height, '→', frame.path);
    rememberCapturePermission(context);
    const waiting = await prepared;
    if (waiting === null || !(await waiting.showFrame(frame.path))) await openCaptureWindow(frame.path);
  } catch (error) {
    const waiting = await prepared;
    await waiting?.discard().catch((err: unknown) => console.error('[capture] failed to close the overlay window', err));
    await showMainWindow().catch((err: unknown) => console.error('[capture] failed to show the main window', err));
    console.error('[capture]', error);
    const content = describeCaptureFailure(error, { flatpak: await isFlatpak() });
    if (content.kind === 'portalDenied') {
      await promptCapturePermission(context, content);
      return;
    }
    options.notices.failure(content);
  }
}
