// The list pane's places besides the notes place: what is open, and the trash.
export { WorkspaceListPane } from './WorkspaceListPane';
export type { PlaceEntry, WorkspaceListPaneProps } from './WorkspaceListPane';
export { OpenedPlace } from './OpenedPlace';
export { TrashPlace } from './TrashPlace';
export { FacetPlaceFrame } from './FacetPlaceFrame';
export { PlaceScopeTiles } from './PlaceScopeTiles';
export { TrashSourcesProvider } from './trashSources';
