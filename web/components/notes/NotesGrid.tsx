import { NotesRowsView, type NotesRowsViewProps } from './NotesRowsView';

export type NotesGridProps = Omit<NotesRowsViewProps, 'mode'>;

/** The notes as a virtual grid of card rows. */
export function NotesGrid(props: NotesGridProps) {
  return <NotesRowsView {...props} mode="grid" />;
}
