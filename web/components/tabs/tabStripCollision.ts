// Collisions of a dragged pill count only inside a tab strip: the strip cell under the pointer (or,
// without a pointer, under the dragged rectangle's centre) decides which pills and which empty strip
// can be the target; anywhere else the drag has no target.

import { closestCenter, type ClientRect, type CollisionDetection } from '@dnd-kit/core';
import { groupIdOf } from './tabDragData';

export const STRIP_GROUP_ATTRIBUTE = 'data-tab-strip-group';

function centreOf(rect: ClientRect): { x: number; y: number } {
  return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
}

/** The group whose strip cell holds the point, or null. */
export function stripGroupAt(x: number, y: number, root: ParentNode = document): string | null {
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
  const inStrip = args.droppableContainers.filter((container) => groupIdOf(container.data.current) === groupId);
  return inStrip.length === 0 ? [] : closestCenter({ ...args, droppableContainers: inStrip });
};
