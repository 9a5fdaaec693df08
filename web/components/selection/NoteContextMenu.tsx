import { useMemo } from 'react';
import { handedOverHandlers, surfaceEntries, type MenuAction } from '../../domain/selection';
import { useNotesStore } from '../../stores/notes-store';
import { EntityActionMenu } from '../kit/EntityActionMenu';
import { noteItemState } from './noteItemState';
import { useNoteActionContext } from '../kit/useNoteActionContext';
import { useNoteActionHandlers } from './useNoteActionHandlers';

export interface NoteContextMenuProps {
  /** The clicked note, or the whole selection it belongs to. */
  readonly noteIds: readonly string[];
  readonly x: number;
  readonly y: number;
  readonly onClose: () => void;
  /** Select: enter selection mode with the note; absent where selection is not possible. */
  readonly onEnterSelection?: (id: string) => void;
  /** The pinned block's order when it is sortable (moving up and down needs it). */
  readonly pinnedOrder: readonly string[] | null;
  /** Tags or colour of one note. */
  readonly onEditTagsColor?: (id: string, mode: 'tags' | 'color') => void;
  /** After an action on several notes: the selection ends. */
  readonly onBulkDone?: () => void;
  /**
   * While given, an action on several notes is handed to it instead of run: a selection whose notes
   * are still arriving runs it on all of them once they are in.
   */
  readonly deferAction?: (action: MenuAction, event: unknown) => void;
}

/** The context menu of one note or of a selection. */
export function NoteContextMenu({
  noteIds,
  x,
  y,
  onClose,
  onEnterSelection,
  pinnedOrder,
  onEditTagsColor,
  onBulkDone,
  deferAction,
}: NoteContextMenuProps) {
  const listed = useNotesStore((s) => s.notes);
  const openTabIds = useNotesStore((s) => s.openTabIds);
  const notes = useMemo(() => {
    const wanted = new Set(noteIds);
    return listed.filter((n) => wanted.has(n.id));
  }, [listed, noteIds]);
  const single = notes.length === 1 ? notes[0]! : null;
  const context = useNoteActionContext(single !== null && pinnedOrder !== null && pinnedOrder.includes(single.id));
  const buildHandlers = useNoteActionHandlers({ onEnterSelection, pinnedOrder, onEditTagsColor, onBulkDone });

  const entries = useMemo(() => {
    const tabs = new Set(openTabIds);
    const states = notes.map((n) => noteItemState(n, tabs));
    return surfaceEntries('note', 'menu', states, context, (face) => {
      const handlers = buildHandlers(notes, face);
      return deferAction === undefined || notes.length < 2 ? handlers : handedOverHandlers(handlers, deferAction);
    });
  }, [notes, openTabIds, context, buildHandlers, deferAction]);

  if (notes.length === 0) return null;
  return <EntityActionMenu kind="note" entries={entries} x={x} y={y} onClose={onClose} />;
}
