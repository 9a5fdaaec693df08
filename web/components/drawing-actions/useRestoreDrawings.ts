// Every restore of drawings goes through the section check: with the drawings section off the
// user is asked to switch it on first.
export { useRestoreDrawingsWithSectionCheck as useRestoreDrawings } from '../drawings-section';
