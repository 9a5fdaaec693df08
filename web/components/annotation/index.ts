// The annotation canvas and the toolbar controls the drawing hosts share.

export { AnnotationCanvas } from './AnnotationCanvas';
export type { AnnotationCanvasProps } from './AnnotationCanvasProps';
export { useUndoStack, type UndoStackHandle } from './useUndoStack';
export { ToolbarToggleButton, type ToolbarToggleButtonProps } from './ToolbarToggleButton';
export { ColorSwatchButton, type ColorSwatchButtonProps } from './ColorSwatchButton';
export { SizePresetButton, type SizePresetButtonProps } from './SizePresetButton';
export { drawingPanelClasses, DEFAULT_SWATCH_GRADIENT, type DrawingPanelClass } from './drawingPanelClasses';
export { TOOL_GLYPHS } from './toolGlyphs';
export { useCoarsePointer } from './useCoarsePointer';
