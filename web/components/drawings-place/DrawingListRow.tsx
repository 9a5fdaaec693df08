import { Checkbox } from '@mantine/core';
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { colorClassName, hasColor } from '../../domain/colors';
import { compactDateText, dateLanguage, noteDateText } from '../list-place/noteText';
import { NoteTagChips } from '../list-place/NoteTagChips';
import { isPlainActivationKey } from './DrawingCard';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingBadges } from './DrawingBadges';
import { useBackdropMissing } from './useBackdropMissing';
import { useCardThumbnail } from './useCardThumbnail';

export interface DrawingListRowProps {
  readonly id: string;
  readonly isLastRow: boolean;
  readonly context: DrawingCardContext;
}

/** One drawing as a list row: a small thumbnail, marks, title, tags and the time of its last change. */
export const DrawingListRow = memo(function DrawingListRow({ id, isLastRow, context }: DrawingListRowProps) {
  const language = dateLanguage(useTranslation().i18n.language);
  const drawing = context.drawingsById.get(id) ?? null;
  const version = context.thumbVersionOf(id);
  const thumb = useCardThumbnail(drawing, version, context.scheme);
  const backdropMissing = useBackdropMissing(drawing, version);
  if (drawing === null) return null;
  const selected = context.selectedIds.has(id);
  const title = drawing.title.trim() === '' ? context.labels.untitled : drawing.title;
  const stamp = new Date(drawing.updatedAt).toISOString();
  return (
    <div
      className={`drawingListRow ${colorClassName(drawing.color)}${isLastRow ? ' drawingListRowLast' : ''}`}
      data-drawing-row={id}
      data-drawing-row-selected={selected ? 'true' : undefined}
      data-highlighted={selected || context.isOpen(id) || undefined}
      role="button"
      tabIndex={0}
      aria-label={title}
      onClick={(event) => context.onActivate(id, event)}
      onKeyDown={(event) => {
        if (event.target !== event.currentTarget || !isPlainActivationKey(event)) return;
        event.preventDefault();
        context.onActivate(id, event);
      }}
      onDoubleClick={() => context.onDoubleClick(id)}
      onContextMenu={(event) => context.onContextMenu(id, event)}
    >
      {selected && <Checkbox className="drawingRowCheck" checked readOnly tabIndex={-1} size="xs" aria-hidden="true" />}
      <span className="drawingRowThumb" data-thumb={thumb.state}>
        {thumb.state === 'ready' && <img src={thumb.url} alt="" draggable={false} />}
      </span>
      <DrawingBadges drawing={drawing} inWindow={context.isInWindow(id)} backdropMissing={backdropMissing} />
      {hasColor(drawing.color) && <span className={`drawingColorDot ${colorClassName(drawing.color)}`} aria-hidden="true" />}
      <div className="drawingRowTitle">{context.renamingId === id ? context.renameField(id, 'regular') : <span>{title}</span>}</div>
      <NoteTagChips tags={context.tagsOf(id)} />
      <time className="noteListRowDate noteListRowDateLong" dateTime={stamp}>
        {noteDateText(drawing.updatedAt, language)}
      </time>
      <time className="noteListRowDate noteListRowDateCompact" dateTime={stamp}>
        {compactDateText(drawing.updatedAt, context.now, language)}
      </time>
    </div>
  );
});
