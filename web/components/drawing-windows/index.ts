export { useOpenDrawingInWindow } from './useOpenDrawingInWindow';
