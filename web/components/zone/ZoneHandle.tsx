import { useRef, type CSSProperties, type KeyboardEvent, type PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { ZoneOrientation } from '../../domain/workspace';
import { draggedFractions, equalFractions, handleMinTrack, handleValue, steppedFractions } from '../kit/zoneHandleMath';

export interface ZoneHandleProps {
  /** The handle sits after the panel at this index. */
  readonly index: number;
  readonly orientation: ZoneOrientation;
  /** The current fractions, one per group. */
  readonly fractions: readonly number[];
  /** The laid-out tracks in pixels, one per group. */
  readonly tracks: readonly number[];
  /** In scroll mode the handles are inert. */
  readonly inert: boolean;
  readonly onResize: (fractions: readonly number[]) => void;
  readonly onDraggingChange: (dragging: boolean) => void;
  readonly style?: CSSProperties;
}

interface Drag {
  readonly pointerId: number;
  readonly start: number;
  readonly tracks: readonly number[];
  readonly fractions: readonly number[];
}

/** The separator between two neighbouring panels: drag it, use the arrow keys, or reset it. */
export function ZoneHandle({ index, orientation, fractions, tracks, inert, onResize, onDraggingChange, style }: ZoneHandleProps) {
  const { t } = useTranslation();
  const drag = useRef<Drag | null>(null);
  const row = orientation === 'row';
  const along = (event: { clientX: number; clientY: number }) => (row ? event.clientX : event.clientY);

  const endDrag = () => {
    if (drag.current === null) return;
    drag.current = null;
    onDraggingChange(false);
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (inert || event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { pointerId: event.pointerId, start: along(event), tracks: [...tracks], fractions: [...fractions] };
    onDraggingChange(true);
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (current === null || event.pointerId !== current.pointerId) return;
    const next = draggedFractions(current.tracks, current.fractions, index, along(event) - current.start, handleMinTrack(orientation));
    if (next !== null) onResize(next);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Home' || event.key === 'End') {
      event.preventDefault();
      onResize(equalFractions(fractions.length));
      return;
    }
    const back = row ? 'ArrowLeft' : 'ArrowUp';
    const forward = row ? 'ArrowRight' : 'ArrowDown';
    if (event.key !== back && event.key !== forward) return;
    event.preventDefault();
    const next = steppedFractions(fractions, index, event.key === back ? -1 : 1);
    if (next !== null) onResize(next);
  };

  return (
    <div
      className="zoneHandle"
      role="separator"
      tabIndex={0}
      aria-label={t('actions.resizePanels')}
      aria-orientation={row ? 'vertical' : 'horizontal'}
      aria-valuenow={handleValue(fractions, index)}
      aria-valuemin={0}
      aria-valuemax={100}
      data-zone-handle={index}
      data-inert={inert || undefined}
      style={style}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={endDrag}
      onPointerCancel={endDrag}
      onLostPointerCapture={endDrag}
      onDoubleClick={() => onResize(equalFractions(fractions.length))}
      onKeyDown={onKeyDown}
    />
  );
}
