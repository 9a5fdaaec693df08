// Leaving the overlay without a drawing: the frame file goes, the main window comes back (the
// keyboard going back to the window that had it), the overlay closes. A step that fails ends the
// sequence.

import { deleteFileLogged } from '../../domain/drawings';
import { FRAME_CLEANUP_CONTEXT, type CaptureOverlayServices } from './captureServices';

export async function leaveCapture(services: CaptureOverlayServices, framePath: string): Promise<void> {
  await deleteFileLogged(services.adapter, framePath, FRAME_CLEANUP_CONTEXT);
  await services.showMainWindowAfterLeaving();
  await services.closeOwnWindow();
}

/** Leaves, logging a failed step instead of throwing (the callers are event handlers). */
export function leaveCaptureLogged(services: CaptureOverlayServices, framePath: string): void {
  leaveCapture(services, framePath).catch((err: unknown) => console.error('[capture] failed to leave the overlay', err));
}
