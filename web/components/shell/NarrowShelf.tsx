import { useRef, type KeyboardEvent, type PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

/** An upward drag longer than this that started on the shelf shows the panels. */
const SHELF_DRAG_PX = 24;

/** The bar at the bottom of the list in the narrow layout: it tells how many panels are open and shows them. */
export function NarrowShelf({ count, onShowZone }: { readonly count: number; readonly onShowZone: () => void }) {
  const { t } = useTranslation();
  const drag = useRef<{ pointerId: number; startY: number; done: boolean } | null>(null);
  // The click that ends a drag which already showed the panels is not a second activation.
  const dragShowed = useRef(false);
  const label = t('narrowShelf.openPanels', { count });

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (event.button !== 0) return;
    event.currentTarget.setPointerCapture(event.pointerId);
    drag.current = { pointerId: event.pointerId, startY: event.clientY, done: false };
    dragShowed.current = false;
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const current = drag.current;
    if (current === null || current.pointerId !== event.pointerId || current.done) return;
    if (current.startY - event.clientY > SHELF_DRAG_PX) {
      current.done = true;
      dragShowed.current = true;
      onShowZone();
    }
  };
  const onPointerEnd = () => {
    drag.current = null;
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    onShowZone();
  };

  return (
    <div
      className="narrowShelf"
      role="button"
      tabIndex={0}
      aria-label={label}
      data-testid="narrow-shelf"
      onClick={() => {
        if (dragShowed.current) {
          dragShowed.current = false;
          return;
        }
        onShowZone();
      }}
      onKeyDown={onKeyDown}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
    >
      <span className="narrowShelfGrab" aria-hidden="true" />
      <span className="narrowShelfLabel">
        <Icon codePoint={GLYPHS.opened} size="md" />
        {label}
      </span>
    </div>
  );
}
