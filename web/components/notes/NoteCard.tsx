import { memo, useEffect, useRef, type KeyboardEvent, type MouseEvent } from 'react';
import { cardBodyText, plainBodyOf, type Language } from '../../domain/notes-place';
import type { SnippetPart } from '../../domain/search';
import type { NoteRecord } from '../../stores/notes-store';
import { touchMenuProps, type RowTouchMenu } from '../menus';
import type { NoteTag } from '../list-place/cardContext';
import { CornerBadges } from '../list-place/CornerBadges';
import { noteItemKeyDown, type DragBindings, type DropIndicator } from '../list-place/dragBindings';
import { noteDateText } from '../list-place/noteText';
import { NoteTagChips } from '../list-place/NoteTagChips';
import { SnippetText } from './SnippetText';

export interface NoteCardProps {
  readonly note: NoteRecord;
  readonly selected?: boolean;
  readonly multiSelected: boolean;
  readonly openInWindow?: boolean;
  readonly onOpen: (id: string, event: MouseEvent | KeyboardEvent) => void;
  readonly onDoubleClick?: (id: string) => void;
  readonly onContextMenu?: (id: string, event: MouseEvent) => void;
  readonly dropIndicator?: DropIndicator;
  readonly dropIndicatorOrientation?: 'horizontal' | 'vertical';
  readonly tags: readonly NoteTag[];
  /** What the card shows of the note's text; null until it has been read. */
  readonly preview: string | null;
  readonly snippetParts?: readonly SnippetPart[];
  readonly titleSnippetParts?: readonly SnippetPart[];
  readonly drag?: DragBindings;
  readonly touchMenu?: RowTouchMenu;
  /** Cards of the virtual grid never scroll themselves into view. */
  readonly virtualized: boolean;
  /** Given by the place for every card: a scroll mounts a row of cards each frame. */
  readonly dateLanguage: Language;
  readonly emptyBodyText: string;
}

export function cardClassName(note: NoteRecord, ring: boolean, extra: string): string {
  return [extra, `noteColor-${note.color}`, ring ? 'noteCardSelected' : ''].filter(Boolean).join(' ');
}

/** One note as a card: badges, title, body or search snippet, tags and its date. */
export const NoteCard = memo(function NoteCard({
  note,
  selected = false,
  multiSelected,
  openInWindow = false,
  onOpen,
  onDoubleClick,
  onContextMenu,
  dropIndicator = null,
  dropIndicatorOrientation = 'vertical',
  tags,
  preview,
  snippetParts,
  titleSnippetParts,
  drag,
  touchMenu,
  virtualized,
  dateLanguage,
  emptyBodyText,
}: NoteCardProps) {
  const ownRef = useRef<HTMLDivElement | null>(null);
  const ring = selected || multiSelected;
  const dragging = drag?.isDragging === true;
  useEffect(() => {
    if (ring && !virtualized && !dragging) ownRef.current?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [ring, virtualized, dragging]);

  const title = note.title ?? '';
  const hasTitleSnippet = titleSnippetParts !== undefined && titleSnippetParts.length > 0;
  const snippet = snippetParts !== undefined && snippetParts.length > 0 ? snippetParts : null;
  const body = preview === null ? null : plainBodyOf(preview);
  const setRef = (element: HTMLDivElement | null) => {
    ownRef.current = element;
    const dragRef = drag?.ref;
    if (typeof dragRef === 'function') dragRef(element);
  };
  return (
    <div
      ref={setRef}
      className={cardClassName(note, ring, 'noteCard')}
      style={drag?.style}
      data-note-card={note.id}
      data-multi-selected={multiSelected || undefined}
      data-dragging={dragging || undefined}
      data-drop-indicator={dropIndicator ?? undefined}
      data-drop-orientation={dropIndicator !== null ? dropIndicatorOrientation : undefined}
      {...drag?.attributes}
      {...drag?.listeners}
      role="button"
      tabIndex={0}
      aria-pressed={multiSelected || undefined}
      onClick={(event) => onOpen(note.id, event)}
      onDoubleClick={() => onDoubleClick?.(note.id)}
      onKeyDown={(event) => noteItemKeyDown(event, drag, () => onOpen(note.id, event))}
      onContextMenu={onContextMenu === undefined ? undefined : (event) => onContextMenu(note.id, event)}
      {...touchMenuProps(touchMenu, note.id)}
    >
      <CornerBadges flags={{ openInWindow, archived: note.isArchived, deleted: note.isDeleted, pinned: note.isPinned }} />
      {title !== '' || hasTitleSnippet ? (
        <div className="noteCardTitle" data-testid="note-card-title">
          {hasTitleSnippet ? <SnippetText parts={titleSnippetParts} /> : title}
        </div>
      ) : null}
      <div className="noteCardBody" data-empty={snippet === null && body === '' ? '' : undefined}>
        {snippet !== null ? <SnippetText parts={snippet} /> : cardBodyText(body, emptyBodyText)}
      </div>
      <div className="noteCardFooter">
        <NoteTagChips tags={tags} />
        <time className="noteCardDate" dateTime={new Date(note.updatedAt).toISOString()}>
          {noteDateText(note.updatedAt, dateLanguage)}
        </time>
      </div>
    </div>
  );
});
