import { DndContext, type DragEndEvent } from '@dnd-kit/core';
import { useCallback, useState, type ReactNode } from 'react';
import { resolveTabDrop } from '../../domain/workspace';
import { useNotesStoreApi } from '../../stores/notes-store';
import { suppressGhostClicks } from '../menus';
import { touchReleasePoint, useDragSensors } from '../kit/sortable';
import { draggedTab, dropTargetOf } from './tabDragData';
import { TabContextMenu } from './TabContextMenu';
import { TabMenuContext, type TabMenuRequest } from './TabMenuContext';
import { tabStripCollision } from './tabStripCollision';

export interface TabDragContextProps {
  readonly isWide: boolean;
  readonly children: ReactNode;
}

/**
 * The drag context around the zone: pills are dragged within and between strips and out into new
 * panels; a touch drag released in place opens the tab menu instead. Also hosts the tab menu.
 */
export function TabDragContext({ isWide, children }: TabDragContextProps) {
  const store = useNotesStoreApi();
  const sensors = useDragSensors(true);
  const [menu, setMenu] = useState<TabMenuRequest | null>(null);

  const onDragEnd = useCallback(
    (event: DragEndEvent) => {
      const dragged = draggedTab(event.active);
      if (dragged === null) return;
      const point = touchReleasePoint(event);
      if (point !== null) {
        suppressGhostClicks(point.x, point.y);
        setMenu({ groupId: dragged.groupId, tab: dragged.tab, x: point.x, y: point.y });
        return;
      }
      // The workspace as it is now, not as it was when the drag began.
      const plan = resolveTabDrop(store.getState().workspace, dragged.tab, dropTargetOf(event.over));
      const failed = (err: unknown) => console.error('[tabs] failed to move the tab', err);
      switch (plan.kind) {
        case 'nothing':
          return;
        case 'newGroup':
          store.moveTabRefToNewGroup(plan.tab, plan.afterGroupId).catch(failed);
          return;
        case 'moveToGroup':
          store.moveTabRef(plan.tab, plan.groupId, plan.index).catch(failed);
          return;
        case 'reorder':
          for (let i = 0; i < plan.steps; i++) store.reorderTabRefInGroup(plan.groupId, plan.tab, plan.delta);
          return;
      }
    },
    [store],
  );

  return (
    <TabMenuContext.Provider value={setMenu}>
      <DndContext sensors={sensors} collisionDetection={tabStripCollision} onDragEnd={onDragEnd}>
        {children}
      </DndContext>
      {menu !== null && (
        <TabContextMenu groupId={menu.groupId} tab={menu.tab} x={menu.x} y={menu.y} isWide={isWide} onClose={() => setMenu(null)} />
      )}
    </TabMenuContext.Provider>
  );
}
