export { CaptureOverlay } from './CaptureOverlay';
export type { CaptureOverlayServices } from './captureServices';
