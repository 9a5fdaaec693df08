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
import { useMemo, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { suppressGhostClicks } from '../menus';
import { PinnedDragContext } from './pinnedDrag';
import { pinnedDropNeighbours } from './pinnedDrop';

export interface PinnedSortingProps {
  /** Every pinned item, in the block's order. */
  readonly ids: readonly string[];
  /** Present: the items are sorted by dragging, and a move reports the new neighbours. */
  readonly onMove?: (id: string, beforeId: string | null, afterId: string | null) => void;
  /** A touch drag released in place opens the item's menu there. */
  readonly openMenuAt?: (id: string, x: number, y: number, target: EventTarget | null) => void;
  /** The floating copy under the pointer while an item is dragged. */
  readonly renderOverlay: (id: string) => ReactNode;
  /** The block's rows (all of them in one block, or the virtual rows of a list). */
  readonly children: ReactNode;
}

const noShift = () => null;

/** A touch drag released within this distance of its start opens the menu instead. */
const TOUCH_IN_PLACE_PX = 8;

function touchPoint(event: Event): { x: number; y: number } | null {
  if (typeof TouchEvent === 'undefined' || !(event instanceof TouchEvent)) return null;
  const touch = event.touches[0] ?? event.changedTouches[0];
  return touch === undefined ? null : { x: touch.clientX, y: touch.clientY };
}

/**
 * Sorting the pinned items by dragging, around whatever shows them. Without `onMove` nothing can
 * be dragged (the items are not made sortable), but the frame stays, so that a list inside it
 * keeps its state when sorting is turned on or off.
 */
export function PinnedSorting({ ids, onMove, openMenuAt, renderOverlay, children }: PinnedSortingProps) {
  const [activeId, setActiveId] = useState<string | null>(null);
  const [overId, setOverId] = useState<string | null>(null);
  const drag = useMemo(() => ({ activeId, overId }), [activeId, overId]);
  const sortableIds = useMemo(() => [...ids], [ids]);
  const sensors = useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: 4 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 250, tolerance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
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
    if (over === undefined || onMove === undefined) return;
    const move = pinnedDropNeighbours(ids, String(event.active.id), String(over));
    if (move !== null) onMove(String(event.active.id), move.beforeId, move.afterId);
  };
  return (
    <PinnedDragContext.Provider value={drag}>
      <DndContext
        sensors={sensors}
        collisionDetection={closestCenter}
        onDragStart={(event) => setActiveId(String(event.active.id))}
        onDragOver={(event) => setOverId(event.over === null ? null : String(event.over.id))}
        onDragEnd={onDragEnd}
        onDragCancel={finish}
      >
        <SortableContext items={sortableIds} strategy={noShift}>
          {children}
        </SortableContext>
        {/* The floating copy is placed in viewport coordinates: inside a virtual row, whose
            transform makes it the containing block, it would be drawn off the pointer. */}
        {createPortal(<DragOverlay>{activeId !== null ? renderOverlay(activeId) : null}</DragOverlay>, document.body)}
      </DndContext>
    </PinnedDragContext.Provider>
  );
}
