// The view side of the drawing panel: zoom and scrolling, the toolbar strip and its layout.

export { DrawingToolbar } from './DrawingToolbar';
export type { DrawingWindowAction } from './DrawingToolbarProps';
export { DrawingCanvasScroll } from './DrawingCanvasScroll';
export { useDrawingView } from './useDrawingView';
