import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';
import { List, useDynamicRowHeight, useListRef, type RowComponentProps } from 'react-window';
import { useTranslation } from 'react-i18next';
import type { SnippetPart } from '../../domain/search';
import type { NoteRecord } from '../../stores/notes-store';
import type { RowTouchMenu } from '../menus';
import { listRows, rowKey, type NotesListRow } from './listRows';
import { NoteListRow } from './NoteListRow';

/** Estimated row height: the extra-small control height 24, twice the small spacing 12, and 1. */
export const LIST_ROW_ESTIMATE_PX = 49;
export const LIST_OVERSCAN = 8;

export interface NotesListProps {
  readonly notes: readonly NoteRecord[];
  readonly pinnedApart: boolean;
  /** Whether a note shows the selection ring (open in a panel or a window). */
  readonly isSelected: (id: string) => boolean;
  readonly isInWindow: (id: string) => boolean;
  readonly snippets: Readonly<Record<string, readonly SnippetPart[]>>;
  readonly titleSnippets: Readonly<Record<string, readonly SnippetPart[]>>;
  readonly onOpen: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onDoubleClick?: (id: string) => void;
  readonly onContextMenu?: (id: string, event: MouseEvent) => void;
  readonly touchMenu?: RowTouchMenu;
  /** The note the workspace shows: the list keeps it in view when the view or the open notes change. */
  readonly activeNoteId: string | null;
  /** Changes of this key (view, open notes) scroll the active note into view. */
  readonly scrollKey: string;
  readonly emptyContent: ReactNode;
}

interface RowProps {
  readonly rows: readonly NotesListRow[];
  readonly row: (note: NoteRecord, isLast: boolean) => ReactNode;
  readonly pinnedLabel: string;
  readonly othersLabel: string;
}

function Row({ index, style, ariaAttributes, rows, row, pinnedLabel, othersLabel }: RowComponentProps<RowProps>) {
  const item = rows[index];
  if (item === undefined) return null;
  const last = index === rows.length - 1;
  if (item.kind === 'note') {
    return (
      <div style={style} {...ariaAttributes} className="notesListItem">
        {row(item.note, last)}
      </div>
    );
  }
  return (
    <div style={style} {...ariaAttributes} className="notesListItem notesListPinnedBlock" data-pinned-block="">
      <div className="sectionLabel">{pinnedLabel}</div>
      {item.notes.map((note, i) => row(note, last && i === item.notes.length - 1))}
      {item.hasOthers && (
        <>
          <div className="sectionDivider" role="separator" />
          <div className="sectionLabel">{othersLabel}</div>
        </>
      )}
    </div>
  );
}

/** The notes of the current place as rows of a virtual list with measured heights. */
export function NotesList({
  notes,
  pinnedApart,
  isSelected,
  isInWindow,
  snippets,
  titleSnippets,
  onOpen,
  onDoubleClick,
  onContextMenu,
  touchMenu,
  activeNoteId,
  scrollKey,
  emptyContent,
}: NotesListProps) {
  const { t } = useTranslation();
  const rows = useMemo(() => listRows(notes, pinnedApart), [notes, pinnedApart]);
  // Measured heights are kept per grouping and pinned flag (rows are re-measured as they show).
  const measureKey = `none:${pinnedApart ? 'pinned' : 'flat'}`;
  const rowHeight = useDynamicRowHeight({ defaultRowHeight: LIST_ROW_ESTIMATE_PX, key: measureKey });
  const listRef = useListRef(null);
  const [now] = useState(() => Date.now());

  const row = useCallback(
    (note: NoteRecord, isLast: boolean) => (
      <NoteListRow
        key={note.id}
        note={note}
        selected={isSelected(note.id)}
        openInWindow={isInWindow(note.id)}
        snippetParts={snippets[note.id]}
        titleSnippetParts={titleSnippets[note.id]}
        isLastRow={isLast}
        onOpen={onOpen}
        onDoubleClick={onDoubleClick}
        onContextMenu={onContextMenu}
        touchMenu={touchMenu}
        now={now}
      />
    ),
    [isSelected, isInWindow, snippets, titleSnippets, onOpen, onDoubleClick, onContextMenu, touchMenu, now],
  );
  const rowProps = useMemo<RowProps>(
    () => ({ rows, row, pinnedLabel: t('notesGrid.pinnedSection'), othersLabel: t('notesGrid.otherSection') }),
    [rows, row, t],
  );
  const keyOf = useCallback((index: number, props: RowProps) => {
    const item = props.rows[index];
    return item === undefined ? index : rowKey(item);
  }, []);

  // Keep the workspace's note in view when the view or the set of open notes changes.
  const rowsRef = useRef(rows);
  rowsRef.current = rows;
  useEffect(() => {
    if (activeNoteId === null) return;
    const index = rowsRef.current.findIndex((r) =>
      r.kind === 'pinned' ? r.notes.some((n) => n.id === activeNoteId) : r.note.id === activeNoteId,
    );
    if (index >= 0) listRef.current?.scrollToRow({ index, align: 'auto' });
  }, [scrollKey, activeNoteId, listRef]);

  if (rows.length === 0) return <div className="notesListEmpty">{emptyContent}</div>;
  return (
    <List
      className="notesList"
      listRef={listRef}
      rowComponent={Row}
      rowCount={rows.length}
      rowHeight={rowHeight}
      rowProps={rowProps}
      rowKey={keyOf}
      overscanCount={LIST_OVERSCAN}
      data-testid="notes-list"
    />
  );
}
