// The drawing editor panel.
export { DrawingPanel, type DrawingPanelProps } from './DrawingPanel';
