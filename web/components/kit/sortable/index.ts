// The drag-and-drop pieces every manually ordered list of the workspace shares.

export * from './sortableSections';
export { useDragSensors } from './useDragSensors';
export { useSortableSections } from './useSortableSections';
export type { SortableSections } from './useSortableSections';
