import { memo, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { SnippetPart } from '../../domain/search';
import type { NoteRecord } from '../../stores/notes-store';
import { touchMenuProps, type RowTouchMenu } from '../menus';
import { CornerBadges } from './CornerBadges';
import { bodyOf, formatCompactDate, formatNoteDate, trimmedBodySnippet } from './noteText';
import { SnippetText } from './SnippetText';

export interface NoteListRowProps {
  readonly note: NoteRecord;
  readonly selected: boolean;
  readonly openInWindow: boolean;
  readonly snippetParts?: readonly SnippetPart[];
  readonly titleSnippetParts?: readonly SnippetPart[];
  readonly isLastRow: boolean;
  readonly onOpen: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onDoubleClick?: (id: string) => void;
  readonly onContextMenu?: (id: string, event: MouseEvent) => void;
  readonly touchMenu?: RowTouchMenu;
  readonly now: number;
}

/** One note as a list row: badges, title, one line of its text, and its date (long or compact by width). */
export const NoteListRow = memo(function NoteListRow({
  note,
  selected,
  openInWindow,
  snippetParts,
  titleSnippetParts,
  isLastRow,
  onOpen,
  onDoubleClick,
  onContextMenu,
  touchMenu,
  now,
}: NoteListRowProps) {
  const { t } = useTranslation();
  const title = note.title ?? '';
  const snippet = snippetParts !== undefined ? trimmedBodySnippet(snippetParts, note.content) : null;
  const body = bodyOf(note.content).trim();
  const className = ['noteListRow', `noteColor-${note.color}`, selected ? 'noteCardSelected' : '', isLastRow ? 'noteListRowLast' : '']
    .filter(Boolean)
    .join(' ');
  return (
    <div
      className={className}
      data-note-row={note.id}
      role="button"
      tabIndex={0}
      aria-current={selected || undefined}
      onClick={(event) => onOpen(note.id, event)}
      onDoubleClick={() => onDoubleClick?.(note.id)}
      onKeyDown={(event) => {
        if (event.target !== event.currentTarget || (event.key !== 'Enter' && event.key !== ' ')) return;
        event.preventDefault();
        onOpen(note.id, event);
      }}
      onContextMenu={onContextMenu === undefined ? undefined : (event) => onContextMenu(note.id, event)}
      {...touchMenuProps(touchMenu, note.id)}
    >
      <span className="noteListRowColor" aria-hidden="true" />
      <div className="noteListRowText">
        {title !== '' || (titleSnippetParts !== undefined && titleSnippetParts.length > 0) ? (
          <span className="noteListRowTitle" data-testid="note-row-title">
            {titleSnippetParts !== undefined && titleSnippetParts.length > 0 ? <SnippetText parts={titleSnippetParts} /> : title}
          </span>
        ) : null}
        <span className="noteListRowBody" data-empty={snippet === null && body === '' ? '' : undefined}>
          {snippet !== null ? <SnippetText parts={snippet} /> : body !== '' ? body : t('notesGrid.emptyBody')}
        </span>
      </div>
      <CornerBadges flags={{ openInWindow, archived: note.isArchived, deleted: note.isDeleted, pinned: note.isPinned }} />
      <time className="noteListRowDate noteListRowDateLong" dateTime={new Date(note.updatedAt).toISOString()}>
        {formatNoteDate(note.updatedAt)}
      </time>
      <time className="noteListRowDate noteListRowDateCompact" dateTime={new Date(note.updatedAt).toISOString()}>
        {formatCompactDate(note.updatedAt, now)}
      </time>
    </div>
  );
});
