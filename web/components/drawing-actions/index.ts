// The drawing actions of the gallery, the list, the trash and open places and the drawing panel.

export { DrawingContextMenu, type DrawingContextMenuProps } from './DrawingContextMenu';
export { DrawingSelectionMenu, type DrawingSelectionMenuProps } from './DrawingSelectionMenu';
export { DrawingRenameField, type DrawingRenameFieldProps } from './DrawingRenameField';
export { NewDrawingButton } from './NewDrawingButton';
export { ScreenCaptureProvider } from './screenCaptureContext';
export { confirmRemoveDrawing, heldRemoveDrawings, type HeldRemoveOptions } from './confirmRemoveDrawings';
export { confirmDegradedExport, drawingExportOptions } from './drawingExportOptions';
export { useDrawingActionHandlers, type DrawingHandlerOptions, type DrawingHandlers } from './useDrawingActionHandlers';
export { useDrawingActionEntries } from './useDrawingActionEntries';
export { useDrawingActionContext } from './useDrawingActionContext';
export { drawingItemState, permanentDrawingTabs } from './drawingItemState';
export { useRemoveDrawings } from './useRemoveDrawings';
export { useRestoreDrawings } from './useRestoreDrawings';
export { useNewDrawing } from './useNewDrawing';
export { useExportDrawingFromCard } from './useExportDrawingFromCard';
export { useCopyDrawing } from './useCopyDrawing';
