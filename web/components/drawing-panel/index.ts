// The drawing editor panel.
export { DrawingPanel } from './DrawingPanel';
