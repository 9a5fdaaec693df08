// The main page's desktop integration (tray, host events, close modes) and the touch diagnostics
// of every page.

export { installTouchTracker, isRecentTouch, RECENT_TOUCH_MS, touchSummary, touchTrackerState } from './touchTracker';
export type { TouchTrackerState } from './touchTracker';
export { describeTarget, rateLimited } from './touchDiagLines';
export { initTouchDiag, installTouchDiagListeners, isTouchDiagOn, touchDiagLog } from './touchDiag';
export { applyTrayPreference, readTrayEnabled, requestBackgroundPresence, writeTrayEnabled } from './trayPreference';
export { markAppExit, resolveMainCloseMode } from './closeMode';
export type { CloseMode } from './closeMode';
export {
  APP_EXIT_EVENT,
  CAPTURE_SAVED_EVENT,
  CAPTURE_SCREEN_EVENT,
  DRAWING_HANDOFF_EVENT,
  installDesktopIntegration,
  QUICK_NOTE_EVENT,
} from './desktopIntegration';
export type { CaptureHandlers, CaptureOrigin, DesktopIntegrationContext } from './desktopIntegration';
