// What the capture overlay reaches outside itself: the platform adapter, the device id of new
// rows, the canvas that flattens pictures, its own window, the main window, the host's crop of a
// frame region, and the text resource for its notifications.

import type { PlatformAdapter } from '../../platform/adapter';
import type { CanvasServices, SaveCaptureRegion } from '../../domain/drawings';

export interface CaptureOverlayServices {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly canvas: CanvasServices;
  /** Shows the overlay's own window (it is created hidden). */
  readonly showOwnWindow: () => Promise<void>;
  readonly closeOwnWindow: () => Promise<void>;
  readonly showMainWindow: () => Promise<void>;
  /** Shows the main window when the overlay is left without a drawing; the keyboard goes back where it was. */
  readonly showMainWindowAfterLeaving: () => Promise<void>;
  readonly saveCaptureRegion: SaveCaptureRegion;
  readonly translate: (key: string, options?: Record<string, unknown>) => string;
}

/** The console context of every deletion of the frame file. */
export const FRAME_CLEANUP_CONTEXT = '[capture] cleanupTemp (temp frame)';
