// How the panel's toolbar strip arranges its groups by the width it has: everything in one row,
// or the edit groups moved into one to three extra rows below; and when Save drops its label.

const STRIP_WIDTHS = {
  control: 32,
  toolButton: 32,
  toolFrame: 2,
  sizeButton: 24,
  sizeGap: 4,
  swatch: 18,
  swatchGap: 5,
  separator: 5,
  zoom: 95,
  saveLabelled: 120,
  saveIcon: 32,
  wideLabelled: 192,
  itemGap: 8,
  /** The chrome's padding that the strip cannot use. */
  chromePadding: 20,
} as const;

const W = STRIP_WIDTHS;
const TOOL_COUNT = 8;
const SWATCH_COUNT = 12;
const SIZE_COUNT = 3;

/** The width of a row of items, 8 apart. */
function rowWidth(...items: number[]): number {
  return items.reduce((sum, item) => sum + item, 0) + W.itemGap * Math.max(0, items.length - 1);
}

const TOOLS_WIDTH = TOOL_COUNT * W.toolButton + W.toolFrame;
const SWATCHES_WIDTH = SWATCH_COUNT * W.swatch + (SWATCH_COUNT - 1) * W.swatchGap;
const SIZES_WIDTH = SIZE_COUNT * W.sizeButton + (SIZE_COUNT - 1) * W.sizeGap;

/** Undo, redo, separator, the edit groups, halo, no backdrop, separator, zoom, fullscreen, copy, Save. */
export const ONE_ROW = rowWidth(
  W.control,
  W.control,
  W.separator,
  TOOLS_WIDTH,
  SWATCHES_WIDTH,
  SIZES_WIDTH,
  W.control,
  W.control,
  W.separator,
  W.zoom,
  W.control,
  W.control,
  W.saveLabelled,
);
export const TWO_ROWS = rowWidth(TOOLS_WIDTH, SWATCHES_WIDTH, 0, SIZES_WIDTH, W.control, W.control);
export const THREE_ROWS = rowWidth(TOOLS_WIDTH, 0, SIZES_WIDTH, W.control, W.control);
export const FULL_LABELS = rowWidth(W.control, W.control, W.zoom, W.control, W.control, W.saveLabelled);

export type StripGroup = 'tools' | 'colors' | 'sizes';

export interface StripLayout {
  /** Every edit group stands in the strip itself. */
  readonly groupsInline: boolean;
  /** The extra rows below the strip, each a list of groups. */
  readonly rows: readonly (readonly StripGroup[])[];
  /** Save shows an icon instead of its label. */
  readonly shrinkLabels: boolean;
}

export const INITIAL_STRIP_LAYOUT: StripLayout = { groupsInline: true, rows: [], shrinkLabels: false };

/** The layout for the chrome's width, or null when the width says nothing (not positive). */
export function stripLayoutFor(chromeWidth: number): StripLayout | null {
  const available = chromeWidth - W.chromePadding;
  if (!(available > 0)) return null;
  const shrinkLabels = available < FULL_LABELS;
  if (available >= ONE_ROW) return { groupsInline: true, rows: [], shrinkLabels };
  if (available >= TWO_ROWS) return { groupsInline: false, rows: [['tools', 'colors', 'sizes']], shrinkLabels };
  if (available >= THREE_ROWS) return { groupsInline: false, rows: [['tools', 'sizes'], ['colors']], shrinkLabels };
  return { groupsInline: false, rows: [['tools'], ['colors'], ['sizes']], shrinkLabels };
}

export function sameStripLayout(a: StripLayout, b: StripLayout): boolean {
  return (
    a.groupsInline === b.groupsInline &&
    a.shrinkLabels === b.shrinkLabels &&
    a.rows.length === b.rows.length &&
    a.rows.every((row, i) => row.join() === b.rows[i]!.join())
  );
}

/** The strip's available width below which the too-short buttons show as icons. */
function iconOnlyWidth(windowAction: boolean, dirty: boolean): number {
  const items: number[] = [W.wideLabelled];
  if (windowAction) items.push(W.wideLabelled);
  items.push(W.zoom, W.control);
  if (dirty) items.push(W.saveLabelled);
  return rowWidth(...items);
}

/** Whether the too-short buttons are icons; the window action and Save count only for a drawing outside the trash. */
export function tooShortIconOnlyFor(chromeWidth: number, options: { windowAction: boolean; dirty: boolean; trashed: boolean }): boolean {
  const available = chromeWidth - W.chromePadding;
  return available < iconOnlyWidth(options.windowAction && !options.trashed, options.dirty && !options.trashed);
}
