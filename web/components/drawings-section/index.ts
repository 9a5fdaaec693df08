export { useDrawingsSectionToggle } from './useDrawingsSectionToggle';
export { useRestoreDrawingsWithSectionCheck } from './useRestoreDrawingsWithSectionCheck';
