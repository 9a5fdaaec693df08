// Drag handling of a list made of independently ordered sections (dnd kit): what is dragged, what
// is under it, where the drop bar stands, and the reorder with the new neighbours on drop.

import { closestCenter, type DndContextProps, type DragEndEvent, type DragOverEvent, type DragStartEvent } from '@dnd-kit/core';
import { useMemo, useState } from 'react';
import { suppressGhostClicks } from '../../menus';
import { dropIndicator, sectionMove, touchReleasePoint, type Sections } from './sortableSections';
import { useDragSensors } from './useDragSensors';

export interface SortableSectionsOptions {
  readonly sections: Sections;
  readonly onReorder: (id: string, beforeId: string | null, afterId: string | null) => void;
  readonly onDragStartExtra?: () => void;
  readonly keyboardSensor?: boolean;
  /** A touch drag released in place opens the list's menu instead of reordering. */
  readonly onTouchReleaseMenu?: (id: string, point: { x: number; y: number }) => void;
}

export interface SortableSections {
  readonly activeId: string | null;
  readonly overId: string | null;
  readonly dropIndicatorFor: (id: string) => 'before' | 'after' | null;
  readonly dndContextProps: Pick<
    DndContextProps,
    'sensors' | 'collisionDetection' | 'onDragStart' | 'onDragOver' | 'onDragCancel' | 'onDragEnd'
  >;
}

export function useSortableSections({
  sections,
  onReorder,
  onDragStartExtra,
  keyboardSensor = false,
  onTouchReleaseMenu,
}: SortableSectionsOptions): SortableSections {
  const [activeId, setActiveId] = useState<string | null>(null);
  const [overId, setOverId] = useState<string | null>(null);
  const sensors = useDragSensors(keyboardSensor);
  const dndContextProps = useMemo<SortableSections['dndContextProps']>(
    () => ({
      sensors,
      collisionDetection: closestCenter,
      onDragStart: (event: DragStartEvent) => {
        setActiveId(String(event.active.id));
        onDragStartExtra?.();
      },
      onDragOver: (event: DragOverEvent) => setOverId(event.over === null ? null : String(event.over.id)),
      onDragCancel: () => {
        setActiveId(null);
        setOverId(null);
      },
      onDragEnd: (event: DragEndEvent) => {
        setActiveId(null);
        setOverId(null);
        const active = String(event.active.id);
        if (onTouchReleaseMenu !== undefined) {
          const point = touchReleasePoint(event);
          if (point !== null) {
            suppressGhostClicks(point.x, point.y);
            onTouchReleaseMenu(active, point);
            return;
          }
        }
        const move = sectionMove(sections, active, event.over === null ? null : String(event.over.id));
        if (move !== null) onReorder(move.id, move.beforeId, move.afterId);
      },
    }),
    [sensors, sections, onReorder, onDragStartExtra, onTouchReleaseMenu],
  );
  return {
    activeId,
    overId,
    dropIndicatorFor: (id: string) => dropIndicator(sections, activeId, overId, id),
    dndContextProps,
  };
}
