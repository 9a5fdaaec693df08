// Where a dragged pinned note lands and which neighbours it gets there.

/** The neighbours the moved id ends up between (null at the ends), or null when nothing moves. */
export function pinnedDropNeighbours(
  order: readonly string[],
  activeId: string,
  overId: string,
): { readonly beforeId: string | null; readonly afterId: string | null } | null {
  const from = order.indexOf(activeId);
  const to = order.indexOf(overId);
  if (from < 0 || to < 0 || from === to) return null;
  const next = order.filter((id) => id !== activeId);
  next.splice(to, 0, activeId);
  return { beforeId: next[to - 1] ?? null, afterId: next[to + 1] ?? null };
}

/** The indicator on the note under the pointer: before it when the dragged one comes from below. */
export function dropSide(order: readonly string[], activeId: string, overId: string): 'before' | 'after' | null {
  const from = order.indexOf(activeId);
  const to = order.indexOf(overId);
  if (from < 0 || to < 0 || from === to) return null;
  return from > to ? 'before' : 'after';
}
