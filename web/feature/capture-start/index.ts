// Screen capture on the main page: how a capture starts (the guard, the permission memo and its
// notifications, hiding the main window, the frame, the overlay window) and what the main page
// does with the overlay's events.

import type { PlatformAdapter } from '../../platform/adapter';
import { drawingsEnabledSetting } from '../../platform/settings';
import type { CaptureNotices } from './notices';
import { onCaptureSaved, onDrawingHandoff } from './savedEvents';
import { requestScreenCapture, type CaptureOrigin, type CaptureStartOptions } from './startCapture';

export { classifyCaptureError, describeCaptureFailure, permissionNeededNotice } from './captureFailure';
export type { CaptureErrorKind, CaptureFailureContent, PermissionNotice } from './captureFailure';
export { CAPTURE_WINDOW_LABEL, CAPTURE_WINDOW_TITLE, captureWindowOptions, captureWindowUrl, openCaptureWindow } from './captureWindow';
export type { CaptureNotices, CaptureSavedNotice, SectionOffReason } from './notices';
export { ensureCapturePermission, promptCapturePermission, rememberCapturePermission, requestCapturePermission } from './permissionSteps';
export type { CapturePermissionContext } from './permissionSteps';
export { captureSavedContent, onCaptureSaved, onDrawingHandoff, readCaptureSaved } from './savedEvents';
export type { CaptureSavedPayload } from './savedEvents';
export { HIDE_SETTLE_MS, requestScreenCapture, startScreenCapture } from './startCapture';
export type { CaptureOrigin, CaptureStartOptions } from './startCapture';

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
