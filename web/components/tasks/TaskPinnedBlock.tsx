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
import { useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import type { TaskRecord } from '../../stores/tasks-store';
import { suppressGhostClicks } from '../menus';
import { dropSide, pinnedDropNeighbours } from '../list-place/pinnedDrop';
import { SortableTaskRow } from './SortableTaskRow';
import type { TaskRowProps } from './TaskRow';

export interface TaskPinnedBlockProps {
  readonly tasks: readonly TaskRecord[];
  /** The props of each row but the task and the marks the block sets. */
  readonly rowProps: (task: TaskRecord, isLast: boolean) => Omit<TaskRowProps, 'drag' | 'dropIndicator'>;
  readonly renderRow: (task: TaskRecord, isLast: boolean) => ReactNode;
  readonly labels: boolean;
  readonly hasOthers: boolean;
  /** Present: the block is sortable. */
  readonly onMove?: (id: string, beforeId: string | null, afterId: string | null) => void;
  /** A touch drag released in place opens the row menu there. */
  readonly openMenuAt?: (id: string, x: number, y: number, target: EventTarget | null) => void;
  readonly isLastBlock: boolean;
}

/** A touch drag released within this distance of its start opens the row menu instead. */
const TOUCH_IN_PLACE_PX = 8;
const noShift = () => null;

function touchPoint(event: Event): { x: number; y: number } | null {
  if (typeof TouchEvent === 'undefined' || !(event instanceof TouchEvent)) return null;
  const touch = event.touches[0] ?? event.changedTouches[0];
  return touch === undefined ? null : { x: touch.clientX, y: touch.clientY };
}

/** The pinned tasks in their own order (sortable by dragging), with the section labels when asked. */
export function TaskPinnedBlock({ tasks, rowProps, renderRow, labels, hasOthers, onMove, openMenuAt, isLastBlock }: TaskPinnedBlockProps) {
  const { t } = useTranslation();
  const [activeId, setActiveId] = useState<string | null>(null);
  const [overId, setOverId] = useState<string | null>(null);
  const sensors = useSensors(
    useSensor(MouseSensor, { activationConstraint: { distance: 4 } }),
    useSensor(TouchSensor, { activationConstraint: { delay: 250, tolerance: 5 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const ids = tasks.map((task) => task.id);
  const finish = () => {
    setActiveId(null);
    setOverId(null);
  };
  const onDragEnd = (event: DragEndEvent) => {
    const over = event.over?.id;
    finish();
    const touch = touchPoint(event.activatorEvent);
    if (touch !== null && Math.hypot(event.delta.x, event.delta.y) < TOUCH_IN_PLACE_PX) {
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
  const last = (index: number) => isLastBlock && index === tasks.length - 1;
  const active = activeId === null ? undefined : tasks.find((task) => task.id === activeId);
  return (
    <div className="taskPinnedBlock" data-task-section="pinned">
      {labels && <div className="sectionLabel">{t('notesGrid.pinnedSection')}</div>}
      {onMove === undefined ? (
        tasks.map((task, index) => renderRow(task, last(index)))
      ) : (
        <DndContext
          sensors={sensors}
          collisionDetection={closestCenter}
          onDragStart={(event) => setActiveId(String(event.active.id))}
          onDragOver={(event) => setOverId(event.over === null ? null : String(event.over.id))}
          onDragEnd={onDragEnd}
          onDragCancel={finish}
        >
          <SortableContext items={ids} strategy={noShift}>
            {tasks.map((task, index) => (
              <SortableTaskRow
                key={task.id}
                {...rowProps(task, last(index))}
                dropIndicator={activeId !== null && overId === task.id ? dropSide(ids, activeId, task.id) : null}
              />
            ))}
          </SortableContext>
          {/* Out of the virtual row: its transform would shift the overlay's fixed position. */}
          {createPortal(
            <DragOverlay>{active !== undefined ? <div className="taskDragOverlay">{renderRow(active, false)}</div> : null}</DragOverlay>,
            document.body,
          )}
        </DndContext>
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
