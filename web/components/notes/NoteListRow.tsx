import { memo, type KeyboardEvent, type MouseEvent } from 'react';
import { cardBodyText, plainBodyOf, type Language } from '../../domain/notes-place';
import type { SnippetPart } from '../../domain/search';
import type { NoteRecord } from '../../stores/notes-store';
import { touchMenuProps, type RowTouchMenu } from '../menus';
import type { NoteTag } from '../list-place/cardContext';
import { CornerBadges } from '../list-place/CornerBadges';
import { noteItemKeyDown, type DragBindings, type DropIndicator } from '../list-place/dragBindings';
import { cardClassName } from './NoteCard';
import { compactDateText, noteDateText } from '../list-place/noteText';
import { NoteTagChips } from '../list-place/NoteTagChips';
import { SnippetText } from './SnippetText';

export interface NoteListRowProps {
  readonly note: NoteRecord;
  readonly selected: boolean;
  readonly multiSelected: boolean;
  readonly openInWindow: boolean;
  readonly snippetParts?: readonly SnippetPart[];
  readonly titleSnippetParts?: readonly SnippetPart[];
  readonly tags: readonly NoteTag[];
  /** What the card shows of the note's text; null until it has been read. */
  readonly preview: string | null;
  readonly isLastRow: boolean;
  readonly onOpen: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onDoubleClick?: (id: string) => void;
  readonly onContextMenu?: (id: string, event: MouseEvent) => void;
  readonly touchMenu?: RowTouchMenu;
  readonly drag?: DragBindings;
  readonly dropIndicator?: DropIndicator;
  readonly now: number;
  readonly dateLanguage: Language;
  readonly emptyBodyText: string;
}

/** One note as a list row: badges, title, one line of its text, tags, and its date (long or compact by width). */
export const NoteListRow = memo(function NoteListRow({
  note,
  selected,
  multiSelected,
  openInWindow,
  snippetParts,
  titleSnippetParts,
  tags,
  preview,
  isLastRow,
  onOpen,
  onDoubleClick,
  onContextMenu,
  touchMenu,
  drag,
  dropIndicator = null,
  now,
  dateLanguage: language,
  emptyBodyText,
}: NoteListRowProps) {
  const title = note.title ?? '';
  const hasTitleSnippet = titleSnippetParts !== undefined && titleSnippetParts.length > 0;
  const snippet = snippetParts !== undefined && snippetParts.length > 0 ? snippetParts : null;
  const body = preview === null ? null : plainBodyOf(preview);
  const className = cardClassName(note, selected || multiSelected, `noteListRow${isLastRow ? ' noteListRowLast' : ''}`);
  return (
    <div
      ref={drag?.ref}
      className={className}
      style={drag?.style}
      data-note-row={note.id}
      data-multi-selected={multiSelected || undefined}
      data-dragging={drag?.isDragging || undefined}
      data-drop-indicator={dropIndicator ?? undefined}
      data-drop-orientation={dropIndicator !== null ? 'horizontal' : undefined}
      {...drag?.attributes}
      {...drag?.listeners}
      role="button"
      tabIndex={0}
      aria-current={selected || undefined}
      aria-pressed={multiSelected || undefined}
      onClick={(event) => onOpen(note.id, event)}
      onDoubleClick={() => onDoubleClick?.(note.id)}
      onKeyDown={(event) => noteItemKeyDown(event, drag, () => onOpen(note.id, event))}
      onContextMenu={onContextMenu === undefined ? undefined : (event) => onContextMenu(note.id, event)}
      {...touchMenuProps(touchMenu, note.id)}
    >
      <span className="noteListRowColor" aria-hidden="true" />
      <div className="noteListRowText">
        {title !== '' || hasTitleSnippet ? (
          <span className="noteListRowTitle" data-testid="note-row-title">
            {hasTitleSnippet ? <SnippetText parts={titleSnippetParts} /> : title}
          </span>
        ) : null}
        <span className="noteListRowBody" data-empty={snippet === null && body === '' ? '' : undefined}>
          {snippet !== null ? <SnippetText parts={snippet} /> : cardBodyText(body, emptyBodyText)}
        </span>
      </div>
      <NoteTagChips tags={tags} />
      <CornerBadges flags={{ openInWindow, archived: note.isArchived, deleted: note.isDeleted, pinned: note.isPinned }} />
      <time className="noteListRowDate noteListRowDateLong" dateTime={new Date(note.updatedAt).toISOString()}>
        {noteDateText(note.updatedAt, language)}
      </time>
      <time className="noteListRowDate noteListRowDateCompact" dateTime={new Date(note.updatedAt).toISOString()}>
        {compactDateText(note.updatedAt, now, language)}
      </time>
    </div>
  );
});
