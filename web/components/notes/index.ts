// The notes place: its frame, search, order menu, and the notes as a virtual grid or list.
export { NotesPlace } from './NotesPlace';
export { useNotesPlace, type NotesPlaceModel, type NotesPlaceFrame } from './useNotesPlace';
export { QUERY_DEBOUNCE_MS } from './useNotesSearch';
export { NotesGrid } from './NotesGrid';
export { NotesList } from './NotesList';
export type { NotesGridProps } from './NotesGrid';
export type { NotesListProps } from './NotesList';
export type { NotesViewHandle } from './NotesRowsView';
export { NoteCard } from './NoteCard';
export { NoteListRow } from './NoteListRow';
export { CornerBadges } from '../list-place/CornerBadges';
export { PlaceStatusPage } from '../list-place/PlaceStatusPage';
export { ViewSwitcher } from '../list-place/ViewSwitcher';
export { ViewModeToggle } from '../list-place/ViewModeToggle';
export { OrderMenu } from '../list-place/OrderMenu';
export { TimelineStrip } from '../list-place/TimelineStrip';
