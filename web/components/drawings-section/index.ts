export { useDrawingsSectionToggle, type DrawingsSectionToggle } from './useDrawingsSectionToggle';
export { useRestoreDrawingsWithSectionCheck } from './useRestoreDrawingsWithSectionCheck';
