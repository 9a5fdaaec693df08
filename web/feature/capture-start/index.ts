// Screen capture on the main page: how a capture starts (the guard, the permission memo and its
// notifications, hiding the main window, the frame, the overlay window) and what the main page
// does with the overlay's events.

import type { PlatformAdapter } from '../../platform/adapter';
import { drawingsEnabledSetting } from '../../platform/settings';
import type { CaptureNotices } from './notices';
import { onCaptureSaved, onDrawingHandoff } from './savedEvents';
import { requestScreenCapture, type CaptureOrigin, type CaptureStartOptions } from './startCapture';

export type { CaptureNotices } from './notices';
export { captureSavedContent } from './savedEvents';
export type { CaptureSavedPayload } from './savedEvents';
export interface CaptureStart {
  readonly requestScreenCapture: (adapter: PlatformAdapter, origin: CaptureOrigin) => Promise<void>;
  readonly onCaptureSaved: (payload: unknown, openDrawing: (id: string) => Promise<void>) => void;
  readonly onDrawingHandoff: (payload: unknown, openDrawing: (id: string) => Promise<void>) => void;
}

/** The main page's capture handlers over its adapter, drawing their notifications with `notices`. */
export function createCaptureStart(adapter: PlatformAdapter, notices: CaptureNotices): CaptureStart {
  const options: CaptureStartOptions = { notices };
  return {
    requestScreenCapture: async (from, origin) => requestScreenCapture(from, origin, options),
    onCaptureSaved: (payload, openDrawing) => onCaptureSaved(payload, openDrawing, notices),
    onDrawingHandoff: (payload, openDrawing) => onDrawingHandoff(payload, openDrawing, drawingsEnabledSetting.get(adapter)),
  };
}
