import {
  DndContext,
  DragOverlay,
  KeyboardSensor,
  MouseSensor,
  TouchSensor,
  closestCenter,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates } from '@dnd-kit/sortable';
import { Fragment, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { suppressGhostClicks } from '../menus';
import { dropSide, pinnedDropNeighbours } from './pinnedDrop';

/** How the block shows one of its items. */
interface PinnedItem {
  readonly id: string;
  /** The item is sortable (the block is). */
  readonly sortable: boolean;
  /** Where the dragged item would land beside this one. */
  readonly dropIndicator: 'before' | 'after' | null;
  /** The last row of the whole list. */
  readonly isLast: boolean;
}

export interface PinnedBlockProps {
  readonly ids: readonly string[];
  /** The block's class and its data marker. */
  readonly className: string;
  readonly marker: Readonly<Record<`data-${string}`, string>>;
  /** "Pinned" above, and "Others" below when others follow. */
  readonly labels: boolean;
  readonly hasOthers: boolean;
  /** Present: the items are sorted by dragging, and a move reports the new neighbours. */
  readonly onMove?: (id: string, beforeId: string | null, afterId: string | null) => void;
  /** A touch drag released in place opens the item's menu there. */
  readonly openMenuAt?: (id: string, x: number, y: number, target: EventTarget | null) => void;
  readonly isLastBlock: boolean;
  readonly renderItem: (item: PinnedItem) => ReactNode;
  /** The floating copy under the pointer while an item is dragged. */
  readonly renderOverlay: (id: string) => ReactNode;
  /** What holds the items (the grid's row); they stand in the block itself when absent. */
  readonly frame?: (items: ReactNode) => ReactNode;
}

const noShift = () => null;

/** A touch drag released within this distance of its start opens the menu instead. */
const TOUCH_IN_PLACE_PX = 8;

function touchPoint(event: Event): { x: number; y: number } | null {
  if (typeof TouchEvent === 'undefined' || !(event instanceof TouchEvent)) return null;
  const touch = event.touches[0] ?? event.changedTouches[0];
  return touch === undefined ? null : { x: touch.clientX, y: touch.clientY };
}

/** The pinned items of a list in their own order (sortable by dragging), with the section labels. */
export function PinnedBlock({
  ids,
  className,
  marker,
  labels,
  hasOthers,
  onMove,
  openMenuAt,
  isLastBlock,
  renderItem,
  renderOverlay,
  frame = (items) => items,
}: PinnedBlockProps) {
  const { t } = useTranslation();
  const [activeId, setActiveId] = useState<string | null>(null);
  const [overId, setOverId] = useState<string | null>(null);
  const sensors = useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: 4 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 250, tolerance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const sortable = onMove !== undefined;
  const finish = () => {
    setActiveId(null);
    setOverId(null);
  };
  const onDragEnd = (event: DragEndEvent) => {
    const over = event.over?.id;
    finish();
    const touch = touchPoint(event.activatorEvent);
    if (touch !== null && Math.hypot(event.delta.x, event.delta.y) < TOUCH_IN_PLACE_PX) {
      // A touch drag released where it started is a long press: the item's menu opens there.
      const x = touch.x + event.delta.x;
      const y = touch.y + event.delta.y;
      suppressGhostClicks(x, y);
      openMenuAt?.(String(event.active.id), x, y, event.activatorEvent.target);
      return;
    }
    if (over === undefined) return;
    const move = pinnedDropNeighbours(ids, String(event.active.id), String(over));
    if (move !== null) onMove?.(String(event.active.id), move.beforeId, move.afterId);
  };
  const items = frame(
    ids.map((id, index) => (
      <Fragment key={id}>
        {renderItem({
          id,
          sortable,
          dropIndicator: activeId !== null && overId === id ? dropSide(ids, activeId, id) : null,
          isLast: isLastBlock && index === ids.length - 1,
        })}
      </Fragment>
    )),
  );
  return (
    <div className={className} {...marker}>
      {labels && <div className="sectionLabel">{t('notesGrid.pinnedSection')}</div>}
      {sortable ? (
        <DndContext
          sensors={sensors}
          collisionDetection={closestCenter}
          onDragStart={(event) => setActiveId(String(event.active.id))}
          onDragOver={(event) => setOverId(event.over === null ? null : String(event.over.id))}
          onDragEnd={onDragEnd}
          onDragCancel={finish}
        >
          <SortableContext items={[...ids]} strategy={noShift}>
            {items}
          </SortableContext>
          {/* The floating copy is placed in viewport coordinates: inside a virtual row, whose
              transform makes it the containing block, it would be drawn off the pointer. */}
          {createPortal(<DragOverlay>{activeId !== null ? renderOverlay(activeId) : null}</DragOverlay>, document.body)}
        </DndContext>
      ) : (
        items
      )}
      {labels && hasOthers && (
        <>
          <div className="sectionDivider" role="separator" />
          <div className="sectionLabel">{t('notesGrid.otherSection')}</div>
        </>
      )}
    </div>
  );
}
