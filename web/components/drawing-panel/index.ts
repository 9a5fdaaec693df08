// The drawing editor panel.
export { DrawingPanel, type DrawingPanelProps } from './DrawingPanel';
export { installOpenDrawingInWindow, type OpenDrawingInWindow } from './useWindowAction';
