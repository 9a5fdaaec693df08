// The order in which the zone's panels were last used, most recent first; the eviction of mounted
// panels reads it to find the least recently used ones.

/**
 * The next order after a render: identities that are gone are dropped, new ones go in front (in
 * the order the panels are listed), and the active group's visible panel moves to the front.
 * Answers the very same array when nothing changed.
 */
export function nextLruOrder(
  previous: readonly string[],
  panels: readonly { readonly identity: string }[],
  activeVisible: string | null,
): readonly string[] {
  const present = new Set(panels.map((panel) => panel.identity));
  const kept = previous.filter((identity) => present.has(identity));
  const known = new Set(kept);
  const added = panels.map((panel) => panel.identity).filter((identity) => !known.has(identity));
  let order = [...added, ...kept];
  if (activeVisible !== null && present.has(activeVisible) && order[0] !== activeVisible) {
    order = [activeVisible, ...order.filter((identity) => identity !== activeVisible)];
  }
  const unchanged = order.length === previous.length && order.every((identity, i) => identity === previous[i]);
  return unchanged ? previous : order;
}
