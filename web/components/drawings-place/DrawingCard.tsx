import { Checkbox } from '@mantine/core';
import { memo, useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { colorClassName, hasColor } from '../../domain/colors';
import type { Drawing } from '../../domain/drawings';
import { NoteTagChips } from '../list-place/NoteTagChips';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingBadges } from './DrawingBadges';
import type { StartGate } from './scrollSettle';
import { useBackdropMissing } from './useBackdropMissing';
import { useCardThumbnail } from './useCardThumbnail';
import { tooltipProps } from '../../platform/theme';

export interface DrawingCardProps {
  readonly id: string;
  readonly width: number;
  readonly height: number;
  readonly context: DrawingCardContext;
  /** Holds the thumbnail and backdrop reads back while the gallery scrolls past the card. */
  readonly gate?: StartGate;
}

/** Enter or Space without modifiers activates a focused card or row. */
export function isPlainActivationKey(event: KeyboardEvent): boolean {
  return (event.key === 'Enter' || event.key === ' ') && !event.ctrlKey && !event.metaKey && !event.altKey && !event.shiftKey;
}

/** Whether a card shows any corner mark: most cards show none and skip the marks altogether. */
function hasCardMarks(drawing: Drawing, inWindow: boolean, backdropMissing: boolean): boolean {
  return inWindow || backdropMissing || drawing.isArchived || drawing.isDeleted || drawing.isPinned;
}

/**
 * One drawing of the gallery: its thumbnail at the layout's size, its marks and its caption.
 *
 * A scroll through the gallery mounts a row of these every frame, so the card is kept a plain
 * shell: a native button and a caption, its texts taken from the view (no translation hook per
 * card), and the marks, tag chips and check box only mounted when there is something to show.
 */
export const DrawingCard = memo(function DrawingCard({ id, width, height, context, gate }: DrawingCardProps) {
  const drawing = context.drawingsById.get(id) ?? null;
  const version = context.thumbVersionOf(id);
  const thumb = useCardThumbnail(drawing, version, context.scheme, gate);
  const backdropMissing = useBackdropMissing(drawing, version, gate);
  const buttonRef = useRef<HTMLButtonElement | null>(null);
  const { focusMemory } = context;
  // A card mounted anew by a layout change takes the focus back when it had it.
  useLayoutEffect(() => {
    if (focusMemory.id !== id) return;
    const active = document.activeElement;
    if (active === null || active === document.body) buttonRef.current?.focus({ preventScroll: true });
  }, [focusMemory, id]);
  if (drawing === null) return null;
  const selected = context.selectedIds.has(id);
  const title = drawing.title.trim() === '' ? context.labels.untitled : drawing.title;
  const renaming = context.renamingId === id;
  const inWindow = context.isInWindow(id);
  const tags = renaming ? [] : context.tagsOf(id);
  return (
    <div className="drawingCardCell" style={{ width, height }}>
      {/* The native tooltip: a floating one per card costs every newly shown row a frame while scrolling. */}
      <button
        ref={buttonRef}
        type="button"
        className={`drawingCard ${colorClassName(drawing.color)}`}
        data-drawing-card={id}
        data-drawing-card-selected={selected ? 'true' : undefined}
        data-highlighted={selected || context.isOpen(id) || undefined}
        data-background={drawing.background}
        data-thumb={thumb.state}
        aria-label={title}
        {...tooltipProps(title)}
        onClick={(event) => context.onActivate(id, event)}
        onKeyDown={(event) => {
          if (!isPlainActivationKey(event)) return;
          event.preventDefault();
          context.onActivate(id, event);
        }}
        onDoubleClick={() => context.onDoubleClick(id)}
        onContextMenu={(event) => context.onContextMenu(id, event)}
      >
        {thumb.state === 'ready' && <img className="drawingCardImage" src={thumb.url} alt="" draggable={false} decoding="async" />}
        {thumb.state === 'missing' && <span className="drawingCardMissing">{context.labels.thumbnailMissing}</span>}
        {selected && <Checkbox className="drawingCardCheck" checked readOnly tabIndex={-1} size="xs" aria-hidden="true" />}
        {hasCardMarks(drawing, inWindow, backdropMissing) && (
          <DrawingBadges drawing={drawing} inWindow={inWindow} backdropMissing={backdropMissing} />
        )}
      </button>
      <div className="drawingCardCaption">
        {renaming ? (
          context.renameField(id, 'small')
        ) : (
          <>
            {hasColor(drawing.color) && <span className={`drawingColorDot ${colorClassName(drawing.color)}`} aria-hidden="true" />}
            <span className="drawingCardTitle">{title}</span>
            {tags.length > 0 && <NoteTagChips tags={tags} />}
          </>
        )}
      </div>
    </div>
  );
});
