// Satellite windows and the events between windows about them.

export { describeId, isSafeEntityId, requireSafeEntityId, UnsafeWindowIdError } from './ids';
export { refFromWindowLabel, windowLabelOf } from './labels';
export { parseSatelliteParams, readWindowParams, satelliteWindowUrl } from './params';
export type { DrawingHandoff, SatelliteParams, WindowParams } from './params';
export { satelliteWindowOptions, satelliteWindowSize, satelliteWindowTitle } from './windowOptions';
export type { SatelliteWindowOptions } from './windowOptions';
export {
  ACTIVATE_MAIN_TAB_EVENT,
  ENTITY_RETURN_EVENT,
  MAIN_WINDOW_OPEN_NOTES_EVENT,
  MAIN_WINDOW_OPEN_NOTES_REQUEST_EVENT,
  WINDOW_FOCUS_EVENT,
  WINDOW_PRESENCE_EVENT,
  readActivateMainTab,
  readEntityReturn,
  readMainWindowOpenNotes,
  readTabRef,
  readWindowFocus,
  readWindowPresence,
} from './events';
export type {
  ActivateMainTabPayload,
  EntityReturnPayload,
  MainWindowOpenNotesPayload,
  WindowFocusPayload,
  WindowPresencePayload,
  WindowPresenceStage,
} from './events';
export { emitWindowFocus, emitWindowPresence, sendWindowFocus, sendWindowPresence } from './presence';
export { closeEntityWindows, closeOtherWindows, listOpenEntityWindows } from './hostWindows';
export { pickEvictionCandidate } from './eviction';
export { evictableUnlessDirty } from './windowEviction';
export type { WindowEviction } from './windowEviction';
export { useWindowEviction, WindowEvictionProvider } from './windowEvictionContext';
export { inFlightWindowLabels } from './inFlight';
export { openEntityWindow, WINDOW_CREATION_TIMEOUT_MS } from './openEntityWindow';
export type { OpenEntityWindowOptions, OpenEntityWindowResult, SettleReason } from './openEntityWindow';
export { openNoteWindow, openNoteWindows } from './openNoteWindow';
export type { OpenNoteWindowOptions, OpenNoteWindowsOptions } from './openNoteWindow';
export { openQuickNoteWindow } from './openQuickNoteWindow';
export type { QuickNoteContext } from './openQuickNoteWindow';
export { confirmWindowCount, WINDOW_COUNT_THRESHOLD, windowCountTexts } from './windowCount';
export type { WindowCountDeps, WindowCountTexts } from './windowCount';
export { planWindowBatch } from './planWindowBatch';
export type { WindowBatchPlan } from './planWindowBatch';
export { askConfirmation } from './confirmDialog';
export type { ConfirmQuestion } from './confirmDialog';
export { ReturnToMainProvider, useReturnToMain } from './returnToMain';
export type { ReturnToMain } from './returnToMain';
