// The main page's desktop integration (tray, host events, close modes) and the touch diagnostics
// of every page.

export { installTouchTracker, isRecentTouch, touchSummary, touchTrackerState } from './touchTracker';
export type { TouchTrackerState } from './touchTracker';
export { initTouchDiag, isTouchDiagOn, touchDiagLog } from './touchDiag';
export { applyTrayPreference, readTrayEnabled } from './trayPreference';
export { resolveMainCloseMode } from './closeMode';
export type { CloseMode } from './closeMode';
export { installDesktopIntegration } from './desktopIntegration';
export type { CaptureHandlers } from './desktopIntegration';
