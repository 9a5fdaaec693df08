// The character under the pointer, tested precisely: the pointer must lie inside that
// character's own box, not merely nearest to it.

import type { EditorView } from '@codemirror/view';

function inside(rect: { left: number; right: number; top: number; bottom: number } | null, x: number, y: number): boolean {
  return rect !== null && x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

/** Offset of the character under (x, y), or null when the pointer is over no character. */
export function charAtPointer(view: EditorView, x: number, y: number): number | null {
  const pos = view.posAtCoords({ x, y });
  if (pos === null) return null;
  const line = view.state.doc.lineAt(pos);
  for (const at of [pos, pos - 1]) {
    if (at < line.from || at >= line.to) continue;
    if (inside(view.coordsForChar(at), x, y)) return at;
  }
  return null;
}
