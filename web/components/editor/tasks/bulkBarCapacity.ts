// How many bulk actions of the task selection fit as buttons in the panel header.

const MAX_INLINE = 16;

/**
 * The inline actions for a bar `width` px wide with `selected` tasks selected and `actions` actions
 * in all: every action while the width is unknown (0 or less); else as many 36 px buttons as fit
 * beside the count and the close button, and when fewer than all fit, one of those slots goes to
 * the "Actions" menu.
 */
export function bulkBarCapacity(width: number, selected: number, actions: number): number {
  const all = Math.min(MAX_INLINE, actions);
  if (width <= 0) return all;
  const digits = String(Math.max(0, Math.trunc(selected))).length;
  const fit = Math.floor((width - (30 + 9 * digits) - 32 - 8 + 4) / 36);
  const capacity = Math.max(0, Math.min(MAX_INLINE, fit));
  return capacity >= all ? all : Math.max(0, capacity - 1);
}
