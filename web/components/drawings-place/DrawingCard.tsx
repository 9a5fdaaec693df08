import { Checkbox, UnstyledButton } from '@mantine/core';
import { memo, useLayoutEffect, useRef, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { colorClassName, hasColor } from '../../domain/colors';
import { NoteTagChips } from '../notes/NoteTagChips';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingBadges } from './DrawingBadges';
import type { StartGate } from './scrollSettle';
import { useBackdropMissing } from './useBackdropMissing';
import { useCardThumbnail } from './useCardThumbnail';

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

/** One drawing of the gallery: its thumbnail at the layout's size, its marks and its caption. */
export const DrawingCard = memo(function DrawingCard({ id, width, height, context, gate }: DrawingCardProps) {
  const { t } = useTranslation();
  const drawing = context.drawingsById.get(id) ?? null;
  const version = context.thumbVersionOf(id);
  const thumb = useCardThumbnail(drawing, version, context.scheme, gate);
  const backdropMissing = useBackdropMissing(drawing, version, gate);
  const buttonRef = useRef<HTMLButtonElement | null>(null);
  const { focusMemory } = context;
  useLayoutEffect(() => {
    const active = document.activeElement;
    if (focusMemory.id === id && (active === null || active === document.body)) buttonRef.current?.focus({ preventScroll: true });
  }, [focusMemory, id]);
  if (drawing === null) return null;
  const selected = context.selectedIds.has(id);
  const title = drawing.title.trim() === '' ? t('drawingPanel.untitled') : drawing.title;
  const renaming = context.renamingId === id;
  return (
    <div className="drawingCardCell" style={{ width, height }}>
      {/* The native tooltip: a floating one per card costs every newly shown row a frame while scrolling. */}
      <UnstyledButton
        ref={buttonRef}
        className={`drawingCard ${colorClassName(drawing.color)}`}
        data-drawing-card={id}
        data-drawing-card-selected={selected ? 'true' : undefined}
        data-highlighted={selected || context.isOpen(id) || undefined}
        data-background={drawing.background}
        data-thumb={thumb.state}
        aria-label={title}
        title={title}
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
        {thumb.state === 'missing' && <span className="drawingCardMissing">{t('drawings.backdropMissing')}</span>}
        {selected && <Checkbox className="drawingCardCheck" checked readOnly tabIndex={-1} size="xs" aria-hidden="true" />}
        <DrawingBadges drawing={drawing} inWindow={context.isInWindow(id)} backdropMissing={backdropMissing} />
      </UnstyledButton>
      <div className="drawingCardCaption">
        {renaming ? (
          context.renameField(id, 'small')
        ) : (
          <>
            {hasColor(drawing.color) && <span className={`drawingColorDot ${colorClassName(drawing.color)}`} aria-hidden="true" />}
            <span className="drawingCardTitle">{title}</span>
            <NoteTagChips tags={context.tagsOf(id)} />
          </>
        )}
      </div>
    </div>
  );
});
