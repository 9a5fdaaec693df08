// Collisions of a dragged pill count only inside a tab strip: the strip cell under the pointer (or,
// without a pointer, under the dragged rectangle's centre) decides which pills and which empty strip
// can be the target; anywhere else the drag has no target.

import type { ClientRect, Collision, CollisionDetection } from '@dnd-kit/core';
import { groupIdOf } from './tabDragData';

export const STRIP_GROUP_ATTRIBUTE = 'data-tab-strip-group';

function centreOf(rect: ClientRect): { x: number; y: number } {
  return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
}

/** The group whose strip cell holds the point, or null. */
function stripGroupAt(x: number, y: number, root: ParentNode = document): string | null {
  for (const cell of root.querySelectorAll<HTMLElement>(`[${STRIP_GROUP_ATTRIBUTE}]`)) {
    const rect = cell.getBoundingClientRect();
    if (rect.width > 0 && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom) {
      return cell.getAttribute(STRIP_GROUP_ATTRIBUTE);
    }
  }
  return null;
}

export const tabStripCollision: CollisionDetection = (args) => {
  const point = args.pointerCoordinates ?? centreOf(args.collisionRect);
  const groupId = stripGroupAt(point.x, point.y);
  if (groupId === null) return [];
  // Within the strip the pill (or the empty strip) whose centre is nearest to the point wins.
  const found: Collision[] = [];
  for (const container of args.droppableContainers) {
    if (groupIdOf(container.data.current) !== groupId) continue;
    const rect = args.droppableRects.get(container.id);
    if (rect === undefined) continue;
    const centre = centreOf(rect);
    found.push({ id: container.id, data: { droppableContainer: container, value: Math.hypot(centre.x - point.x, centre.y - point.y) } });
  }
  return found.sort((a, b) => (a.data?.['value'] as number) - (b.data?.['value'] as number));
};
