export { removeDrawings, type DrawingRemovalMode, type RemoveDrawingsDeps } from './removeDrawings';
export { createJustCreatedDrawings, justCreatedDrawings, type JustCreatedDrawings } from './justCreated';
export { DRAWING_FAILURE_TITLES, reportDrawingFailure, reportDrawingFailureFor, type DrawingFailureVerb } from './failures';
export { copyDrawingToClipboard, type CopyDrawingInput, type CopyDrawingResult } from './copyDrawing';
export { NEW_DRAWING_SIZE, createNewDrawing, type NewDrawingDeps } from './newDrawing';
export { exportDrawingFromCard, type CardExportReports } from './exportFromCard';
