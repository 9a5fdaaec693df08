export { removeDrawings, type DrawingRemovalMode } from './removeDrawings';
export { justCreatedDrawings } from './justCreated';
export { reportDrawingFailureFor } from './failures';
export { copyDrawingToClipboard } from './copyDrawing';
export { createNewDrawing } from './newDrawing';
export { exportDrawingFromCard } from './exportFromCard';
