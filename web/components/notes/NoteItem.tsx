import { memo, useCallback } from 'react';
import { useNotesStore } from '../../stores/notes-store';
import type { CardContext } from '../list-place/cardContext';
import type { DragBindings, DropIndicator } from '../list-place/dragBindings';
import { NoteCard } from './NoteCard';
import { NoteListRow } from './NoteListRow';
import { PendingNoteItem } from './PendingNoteItem';
import { useCardPreview } from './useCardPreview';
import { useCardTags } from './useCardTags';

export interface NoteItemProps {
  readonly id: string;
  readonly mode: 'grid' | 'list';
  readonly context: CardContext;
  readonly isLastRow?: boolean;
  readonly virtualized: boolean;
  readonly drag?: DragBindings;
  readonly dropIndicator?: DropIndicator;
}

/** A listed note as a card or a row, with its marks and handlers from the place; its tags and preview are asked for while it shows. */
export const NoteItem = memo(function NoteItem({ id, mode, context, isLastRow = false, virtualized, drag, dropIndicator }: NoteItemProps) {
  // Follows the store: the card renders again when its own record changes, not for the others'.
  const note = useNotesStore(useCallback(() => context.noteOf(id), [context, id]));
  const tags = useCardTags(id);
  const preview = useCardPreview(id);
  if (note === undefined) return <PendingNoteItem id={id} mode={mode} />;
  // Under a text search the card waits for its snippet (an empty one when its note has none) with a
  // blank line, so that it does not show its preview first and then change its height.
  const snippetPending = context.snippetsExpected && context.snippets[id] === undefined;
  const shared = {
    note,
    multiSelected: context.selectionMode && context.selectedIds.has(id),
    openInWindow: context.isInWindow(id),
    snippetParts: context.snippets[id],
    titleSnippetParts: context.titleSnippets[id],
    tags,
    preview: snippetPending ? null : preview,
    onOpen: context.onCardClick,
    onDoubleClick: context.onDoubleClick,
    onContextMenu: context.onContextMenu,
    touchMenu: context.touchMenu,
    drag,
    dropIndicator,
    dateLanguage: context.dateLanguage,
    emptyBodyText: context.emptyBodyText,
  };
  if (mode === 'list') {
    return <NoteListRow {...shared} selected={context.isSelected(id)} isLastRow={isLastRow} now={context.now} />;
  }
  return <NoteCard {...shared} selected={context.isSelected(id)} virtualized={virtualized} />;
});
