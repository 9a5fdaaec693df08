// Where the formatting bar goes: centred over the visible part of the selection, kept 8 px inside
// its bounds, above the selection when there is room, else below it, else at the top. The bounds
// are the editor's panel within the window when the whole bar fits in it, else the window: the bar
// is never narrower than its buttons unless the window is.

import type { EditorView } from '@codemirror/view';

const BAR_MARGIN = 8;
const BAR_GAP = 8;

export interface Box {
  readonly left: number;
  readonly top: number;
  readonly right: number;
  readonly bottom: number;
}

export interface Size {
  readonly width: number;
  readonly height: number;
}

export function formattingBarPosition(selection: Box, bar: Size, bounds: Box): { left: number; top: number } {
  const centre = (selection.left + selection.right) / 2;
  const minLeft = bounds.left + BAR_MARGIN;
  const maxLeft = bounds.right - bar.width - BAR_MARGIN;
  const left = Math.max(minLeft, Math.min(centre - bar.width / 2, maxLeft));
  const minTop = bounds.top + BAR_MARGIN;
  const maxTop = bounds.bottom - bar.height - BAR_MARGIN;
  const above = selection.top - BAR_GAP - bar.height;
  if (above >= minTop) return { left, top: Math.min(above, maxTop) };
  const below = selection.bottom + BAR_GAP;
  if (below <= maxTop) return { left, top: below };
  return { left, top: minTop };
}

/** The box the bar stays in: the panel (within the window) when a bar `barWidth` wide fits in it with its margins, else the window. */
export function barBounds(panel: Box | null, windowBox: Box, barWidth: number): Box {
  const inWindow = panel === null ? null : clip(panel, windowBox);
  if (inWindow === null || barWidth + 2 * BAR_MARGIN > inWindow.right - inWindow.left) return windowBox;
  return inWindow;
}

/** `barBounds` of the panel that holds the editor and of this window. */
export function formattingBarBounds(view: EditorView, barWidth: number): Box {
  const panel = view.dom.closest('[data-editor-panel]')?.getBoundingClientRect() ?? null;
  return barBounds(panel, { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight }, barWidth);
}

function clip(box: Box, to: Box): Box | null {
  const clipped = {
    left: Math.max(box.left, to.left),
    top: Math.max(box.top, to.top),
    right: Math.min(box.right, to.right),
    bottom: Math.min(box.bottom, to.bottom),
  };
  return clipped.left <= clipped.right && clipped.top <= clipped.bottom ? clipped : null;
}

/** The box of the visible part of the main selection, clipped to the scroller and the window; null when out of view. */
export function visibleSelectionBox(view: EditorView): Box | null {
  const { from, to } = view.state.selection.main;
  const visible = view.visibleRanges;
  const first = visible[0];
  const last = visible[visible.length - 1];
  if (first === undefined || last === undefined) return null;
  const start = Math.max(from, first.from);
  const end = Math.min(to, last.to);
  if (start > end) return null;
  const a = view.coordsAtPos(start, 1);
  const b = view.coordsAtPos(end, -1);
  if (a === null || b === null) return null;
  const box = {
    left: Math.min(a.left, b.left),
    top: Math.min(a.top, b.top),
    right: Math.max(a.right, b.right),
    bottom: Math.max(a.bottom, b.bottom),
  };
  const scroller = view.scrollDOM.getBoundingClientRect();
  const inScroller = clip(box, scroller);
  if (inScroller === null) return null;
  return clip(inScroller, { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight });
}
