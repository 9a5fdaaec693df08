// The annotation canvas and the toolbar controls the drawing hosts share.

export { AnnotationCanvas } from './AnnotationCanvas';
export { useUndoStack, type UndoStackHandle } from './useUndoStack';
export { ToolbarToggleButton } from './ToolbarToggleButton';
export { ColorSwatchButton } from './ColorSwatchButton';
export { SizePresetButton } from './SizePresetButton';
export { drawingPanelClasses, DEFAULT_SWATCH_GRADIENT } from './drawingPanelClasses';
export { TOOL_GLYPHS } from './toolGlyphs';
export { useCoarsePointer } from './useCoarsePointer';
