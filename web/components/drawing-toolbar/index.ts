// The view side of the drawing panel: zoom and scrolling, the toolbar strip and its layout.

export { DrawingToolbar } from './DrawingToolbar';
export type { DrawingEditProps, DrawingToolbarProps, DrawingWindowAction } from './DrawingToolbarProps';
export { DrawingCanvasScroll, type DrawingCanvasScrollProps } from './DrawingCanvasScroll';
export { useDrawingView, type DrawingView, type DrawingViewOptions } from './useDrawingView';
export type { DrawingZoom } from './useDrawingZoom';
export { STRIP_GLYPHS } from './stripGlyphs';
