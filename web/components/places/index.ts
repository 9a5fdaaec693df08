// The list pane's places besides the notes place: what is open, and the trash.
export { WorkspaceListPane } from './WorkspaceListPane';
