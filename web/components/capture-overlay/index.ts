export { CaptureOverlay, type CaptureOverlayProps } from './CaptureOverlay';
export { CaptureToolbar, type CaptureToolbarProps } from './CaptureToolbar';
export { CaptureCornerControls, type CaptureCornerControlsProps } from './CaptureCornerControls';
export type { CaptureOverlayServices } from './captureServices';
export type { DrawingHandoffPayload } from './saveCapture';
