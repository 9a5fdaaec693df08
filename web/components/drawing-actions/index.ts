// The drawing actions of the gallery, the list, the trash and open places and the drawing panel.

export { DrawingContextMenu } from './DrawingContextMenu';
export { DrawingSelectionMenu } from './DrawingSelectionMenu';
export { DrawingRenameField } from './DrawingRenameField';
export { NewDrawingButton } from './NewDrawingButton';
export { ScreenCaptureProvider } from './screenCaptureContext';
