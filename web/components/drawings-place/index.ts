// The drawings place and the drawings view the trash and the open-items places show as their facet.
export { DrawingsPlace } from './DrawingsPlace';
export { useDrawingsView } from './useDrawingsView';
export type { DrawingsScope } from './drawingsScope';
