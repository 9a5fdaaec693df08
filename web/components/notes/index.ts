// The notes place: its frame, search, order menu, and the notes as a virtual grid or list.
export { NotesPlace } from './NotesPlace';
export { useNotesPlace, type NotesPlaceModel } from './useNotesPlace';
export { QUERY_DEBOUNCE_MS } from './useNotesSearch';
export { OrderMenu } from '../list-place/OrderMenu';
