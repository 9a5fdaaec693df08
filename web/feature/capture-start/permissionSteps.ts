// The screenshot-permission memo and the steps around it. On Linux desktops a screenshot may need
// the system's permission; the memo in the page storage remembers the last answer so that the
// question is asked only when nothing is known yet.

import type { ScreenshotPermission } from '../../platform/commands';
import type { CapturePermission } from '../../platform/settings';
import type { PermissionNotice } from './captureFailure';
import type { CaptureNotices } from './notices';

export interface CapturePermissionContext {
  readonly read: () => CapturePermission;
  readonly write: (memo: CapturePermission) => void;
  readonly request: () => Promise<ScreenshotPermission>;
  readonly showMainWindow: () => Promise<void>;
  /** A new capture started inside the main window. */
  readonly startCapture: () => void;
  readonly notify: CaptureNotices;
}

/** Asks the host; answers whether to go on with a capture. */
async function requestCapturePermission(
  context: CapturePermissionContext,
  notificationId: string | undefined,
  notice: PermissionNotice,
  byUser: boolean,
): Promise<boolean> {
  let answer: ScreenshotPermission;
  try {
    answer = await context.request();
  } catch (error) {
    console.error('[capture] permission request failed', error);
    // A capture the program started by itself still goes on; a click on "allow" is answered.
    if (!byUser) return true;
    context.notify.requestFailed(notificationId, error);
    return false;
  }
  switch (answer) {
    case 'granted':
      context.write('granted');
      return true;
    case 'declined':
      context.write('denied');
      context.notify.deniedByUser(notificationId);
      return false;
    case 'noDialog':
      context.notify.noDialog(notificationId, notice);
      return false;
    default: {
      // An answer this page does not know counts as a failed request.
      const error = new Error(`unexpected answer: ${String(answer)}`);
      console.error('[capture] permission request failed', error);
      if (!byUser) return true;
      context.notify.requestFailed(notificationId, error);
      return false;
    }
  }
}

/** A remembered answer, either way, lets the capture go ahead (its own error reports a denial). */
export async function ensureCapturePermission(context: CapturePermissionContext, notice: PermissionNotice): Promise<boolean> {
  const memo = context.read();
  if (memo === 'granted' || memo === 'denied') return true;
  return requestCapturePermission(context, undefined, notice, false);
}

/** After the portal refused a capture. */
export async function promptCapturePermission(context: CapturePermissionContext, notice: PermissionNotice): Promise<void> {
  await context.showMainWindow().catch((error: unknown) => console.error('[capture] failed to show the main window', error));
  const memo = context.read();
  if (memo === 'denied') {
    context.notify.deniedByUser(undefined);
    return;
  }
  // A remembered grant no longer holds.
  if (memo === 'granted') context.write('unknown');
  const id: string = context.notify.ask(notice, async () => {
    if (await requestCapturePermission(context, id, notice, true)) context.notify.granted(id, context.startCapture);
  });
}

/** After every capture that produced a frame. */
export function rememberCapturePermission(context: CapturePermissionContext): void {
  if (context.read() !== 'granted') context.write('granted');
}
