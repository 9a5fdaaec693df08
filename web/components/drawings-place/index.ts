// The drawings place and the drawings view the trash and the open-items places show as their facet.
export { DrawingsPlace } from './DrawingsPlace';
export { useDrawingsView } from './useDrawingsView';
export type { DrawingsViewEntity, DrawingsViewHeader, DrawingsViewModel } from './useDrawingsView';
export type { DrawingsFacetInput, DrawingsScope } from './drawingsScope';
export { DrawingCard } from './DrawingCard';
export { DrawingListRow } from './DrawingListRow';
