// The notes place: its frame, search and list of notes.
export { NotesPlace } from './NotesPlace';
export { NotesList } from './NotesList';
export type { NotesListProps } from './NotesList';
export { NoteListRow } from './NoteListRow';
export { CornerBadges } from './CornerBadges';
export { PlaceStatusPage } from './PlaceStatusPage';
export { ViewSwitcher } from './ViewSwitcher';
