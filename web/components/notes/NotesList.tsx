import { NotesRowsView, type NotesRowsViewProps } from './NotesRowsView';

export type NotesListProps = Omit<NotesRowsViewProps, 'mode'>;

/** The notes as a virtual list, one note per row. */
export function NotesList(props: NotesListProps) {
  return <NotesRowsView {...props} mode="list" />;
}
