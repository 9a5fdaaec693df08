// Satellite windows and the events between windows about them.

export { windowLabelOf } from './labels';
export { readWindowParams } from './params';
export type { DrawingHandoff, WindowParams } from './params';
export { ENTITY_RETURN_EVENT, WINDOW_PRESENCE_EVENT, readEntityReturn, readWindowPresence } from './events';
export type { CloseOutcome } from './events';
export { emitWindowPresence, sendCloseOutcome, sendWindowFocus } from './presence';
export { closeEntityWindows, closeOtherWindows, listOpenEntityWindows } from './hostWindows';
export { announceMainWindowReady, ensureMainWindow } from './mainWindow';
export { evictableUnlessDirty } from './windowEviction';
export type { WindowEviction } from './windowEviction';
export { useWindowEviction, WindowEvictionProvider } from './windowEvictionContext';
export { openEntityWindow } from './openEntityWindow';
export { openNoteWindow, openNoteWindows } from './openNoteWindow';
export { openQuickNoteWindow } from './openQuickNoteWindow';
export { confirmWindowCount } from './windowCount';
export { planWindowBatch } from './planWindowBatch';
export { ReturnToMainProvider, useReturnToMain } from './returnToMain';
