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
  type DragOverEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates } from '@dnd-kit/sortable';
import { useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { suppressGhostClicks } from '../menus';
import type { CardContext } from '../list-place/cardContext';
import { NoteItem } from './NoteItem';
import { dropSide, pinnedDropNeighbours } from '../list-place/pinnedDrop';
import { SortableNote } from './SortableNote';

export interface PinnedBlockProps {
  readonly ids: readonly string[];
  readonly hasOthers: boolean;
  readonly mode: 'grid' | 'list';
  readonly context: CardContext;
  /** The grid's track template (grid mode). */
  readonly template?: string;
  /** Dragging is on only with a pinned note, no query text and no selection. */
  readonly draggable: boolean;
  readonly onReorder: (id: string, beforeId: string | null, afterId: string | null) => void;
  /** The list's last row is the last pinned row when no others follow. */
  readonly isLastBlock: boolean;
  readonly virtualized: boolean;
}

const noShift = () => null;

/** A touch drag released within this distance of its start opens the note's menu instead. */
const TOUCH_IN_PLACE_PX = 8;

function touchPoint(event: Event): { x: number; y: number } | null {
  if (typeof TouchEvent === 'undefined' || !(event instanceof TouchEvent)) return null;
  const touch = event.touches[0] ?? event.changedTouches[0];
  return touch === undefined ? null : { x: touch.clientX, y: touch.clientY };
}

/** "Pinned" with its notes in their own order (reordered by dragging), then "Others" when there are any. */
export function PinnedBlock({ ids, hasOthers, mode, context, template, draggable, onReorder, isLastBlock, virtualized }: PinnedBlockProps) {
  const { t } = useTranslation();
  const [activeId, setActiveId] = useState<string | null>(null);
  const [overId, setOverId] = useState<string | null>(null);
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
      // A touch drag released where it started is a long press: the note's menu opens there.
      const x = touch.x + event.delta.x;
      const y = touch.y + event.delta.y;
      suppressGhostClicks(x, y);
      context.openMenuAt?.(String(event.active.id), x, y, event.activatorEvent.target);
      return;
    }
    if (over === undefined) return;
    const move = pinnedDropNeighbours(ids, String(event.active.id), String(over));
    if (move !== null) onReorder(String(event.active.id), move.beforeId, move.afterId);
  };
  const items = ids.map((id, index) => {
    const indicator = activeId !== null && overId === id ? dropSide(ids, activeId, id) : null;
    const last = isLastBlock && index === ids.length - 1;
    return draggable ? (
      <SortableNote
        key={id}
        id={id}
        mode={mode}
        context={context}
        disabled={false}
        dropIndicator={indicator}
        isLastRow={last}
        virtualized={virtualized}
      />
    ) : (
      <NoteItem key={id} id={id} mode={mode} context={context} isLastRow={last} virtualized={virtualized} />
    );
  });
  return (
    <div className="notesPinnedBlock" data-pinned-block="">
      <div className="sectionLabel">{t('notesGrid.pinnedSection')}</div>
      <DndContext
        sensors={sensors}
        collisionDetection={closestCenter}
        onDragStart={(event: DragStartEvent) => setActiveId(String(event.active.id))}
        onDragOver={(event: DragOverEvent) => setOverId(event.over === null ? null : String(event.over.id))}
        onDragEnd={onDragEnd}
        onDragCancel={finish}
      >
        <SortableContext items={[...ids]} strategy={noShift} disabled={!draggable}>
          <div
            className={mode === 'grid' ? 'notesCardRow' : 'notesPinnedRows'}
            style={mode === 'grid' ? { gridTemplateColumns: template } : undefined}
          >
            {items}
          </div>
        </SortableContext>
        {/* The floating copy is placed in viewport coordinates: inside a virtual row, whose
            transform makes it the containing block, it would be drawn off the pointer. */}
        {createPortal(
          <DragOverlay>
            {activeId !== null ? (
              <div className="notesDragOverlay">
                <NoteItem id={activeId} mode={mode} context={context} virtualized />
              </div>
            ) : null}
          </DragOverlay>,
          document.body,
        )}
      </DndContext>
      {hasOthers && (
        <>
          <div className="sectionDivider" role="separator" />
          <div className="sectionLabel">{t('notesGrid.otherSection')}</div>
        </>
      )}
    </div>
  );
}
