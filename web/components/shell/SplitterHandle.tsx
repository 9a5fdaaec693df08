import { useRef, type KeyboardEvent, type PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { splitterKeyStep, zoneWidthAfterMove, type ZoneWidthBounds } from '../kit/splitterMath';

export interface SplitterHandleProps {
  readonly zoneWidth: number;
  readonly bounds: ZoneWidthBounds;
  /** A drag started: remember what is stored now. */
  readonly onDragStart: () => void;
  /** The live zone width while dragging (not stored yet). */
  readonly onDrag: (zoneWidth: number) => void;
  /** The drag ended at this zone width. */
  readonly onDragEnd: (zoneWidth: number) => void;
  /** A keyboard step: stored at once. */
  readonly onStep: (zoneWidth: number) => void;
  /** Double click: back to the automatic width. */
  readonly onReset: () => void;
}

interface Drag {
  readonly pointerId: number;
  readonly startX: number;
  readonly startZoneWidth: number;
  last: number;
}

/** The 12 px handle between the list and the zone in a row layout. */
export function SplitterHandle({ zoneWidth, bounds, onDragStart, onDrag, onDragEnd, onStep, onReset }: SplitterHandleProps) {
  const { t } = useTranslation();
  const drag = useRef<Drag | null>(null);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { pointerId: event.pointerId, startX: event.clientX, startZoneWidth: zoneWidth, last: zoneWidth };
    onDragStart();
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (current === null || current.pointerId !== event.pointerId) return;
    current.last = zoneWidthAfterMove(current.startZoneWidth, event.clientX - current.startX, bounds);
    onDrag(current.last);
  };
  const end = () => {
    const current = drag.current;
    if (current === null) return;
    drag.current = null;
    onDragEnd(current.last);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
    event.preventDefault();
    const step = splitterKeyStep(event.shiftKey);
    // The handle moves with the key: right widens the list and narrows the zone.
    onStep(zoneWidthAfterMove(zoneWidth, event.key === 'ArrowRight' ? step : -step, bounds));
  };

  return (
    <div
      className="splitterHandle"
      role="separator"
      tabIndex={0}
      aria-orientation="vertical"
      aria-label={t('actions.resizePanels')}
      aria-valuenow={Math.round(zoneWidth)}
      aria-valuemin={bounds.min}
      aria-valuemax={bounds.max}
      data-testid="splitter"
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={end}
      onPointerCancel={end}
      onLostPointerCapture={end}
      onDoubleClick={onReset}
      onKeyDown={onKeyDown}
    />
  );
}
