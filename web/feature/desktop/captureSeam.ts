// The main page's screen capture is built by the capture side of the program; the desktop
// integration only hands requests to it. Until that side installs its handlers, a capture request
// is logged and nothing else happens, and the capture window's events are ignored.

import type { PlatformAdapter } from '../../platform/adapter';

export type CaptureOrigin = 'window' | 'external';

export interface CaptureHandlers {
  /** Starts a capture (it checks that the drawings section is on). */
  readonly requestScreenCapture: (adapter: PlatformAdapter, origin: CaptureOrigin) => Promise<void>;
  /** "capture-saved" from the capture window. */
  readonly onCaptureSaved: (payload: unknown, openDrawing: (id: string) => Promise<void>) => void;
  /** "drawing-handoff" from the capture window. */
  readonly onDrawingHandoff: (payload: unknown, openDrawing: (id: string) => Promise<void>) => void;
}

const notInstalled: CaptureHandlers = {
  requestScreenCapture: async (_adapter, origin) => {
    console.info(`[capture] a screen capture was asked for (${origin}); screen capture is not part of this build yet`);
  },
  onCaptureSaved: () => {},
  onDrawingHandoff: () => {},
};

let handlers: CaptureHandlers = notInstalled;

export function installCaptureHandlers(next: CaptureHandlers): void {
  handlers = next;
}

export function captureHandlers(): CaptureHandlers {
  return handlers;
}
