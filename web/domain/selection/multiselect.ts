// The selection of a list as plain data: whether selection mode is on, the selected ids and the
// anchor of range selections. Every step answers a new state; the hook on the screens holds it.

export interface SelectionState {
  readonly mode: boolean;
  readonly selected: ReadonlySet<string>;
  readonly anchor: string | null;
  /**
   * Select all was chosen while the list was still arriving: the ids still to come are selected
   * too, and join `selected` as they arrive.
   */
  readonly withArriving?: boolean;
}

/**
 * The ids a row's menu acts on: the whole selection when the pressed row is in it (in selection
 * mode), else the pressed row alone.
 */
export function menuTargetIds(pressedId: string, mode: boolean, selected: ReadonlySet<string>): readonly string[] {
  return mode && selected.has(pressedId) ? [...selected] : [pressedId];
}

/** "add": a range joins the selection; "replace": the range becomes the selection. */
export type RangeMode = 'add' | 'replace';

export const NO_SELECTION: SelectionState = { mode: false, selected: new Set(), anchor: null };

export function enterWith(_state: SelectionState, id: string): SelectionState {
  return { mode: true, selected: new Set([id]), anchor: id };
}

export function toggle(state: SelectionState, id: string): SelectionState {
  const selected = new Set(state.selected);
  if (selected.has(id)) selected.delete(id);
  else selected.add(id);
  return { ...state, selected };
}

function toggleAndAnchor(state: SelectionState, id: string): SelectionState {
  return { ...toggle(state, id), anchor: id };
}

/**
 * Selects from the anchor to `id` (both included, in bucket order). Without a bucket, or when the
 * anchor or `id` is not in it, `id` is toggled instead; either way `id` becomes the anchor.
 */
export function toggleRange(state: SelectionState, id: string, bucket: readonly string[] | null, rangeMode: RangeMode): SelectionState {
  const from = state.anchor === null || bucket === null ? -1 : bucket.indexOf(state.anchor);
  const to = bucket === null ? -1 : bucket.indexOf(id);
  if (from < 0 || to < 0) return toggleAndAnchor(state, id);
  const range = bucket!.slice(Math.min(from, to), Math.max(from, to) + 1);
  const selected = rangeMode === 'add' ? new Set([...state.selected, ...range]) : new Set(range);
  return { ...state, selected, anchor: id };
}

/**
 * Selects every id; when all are already selected, clears the selection and the anchor instead.
 * While the list is `arriving`, every id it lists is meant, those still to come included; all are
 * selected only once those are.
 */
export function selectAll(state: SelectionState, allIds: readonly string[], arriving = false): SelectionState {
  const { mode, anchor } = state;
  const every = allIds.every((id) => state.selected.has(id)) && (!arriving || state.withArriving === true);
  if (every) return { mode, selected: new Set(), anchor: null };
  return arriving ? { mode, selected: new Set(allIds), anchor, withArriving: true } : { mode, selected: new Set(allIds), anchor };
}

export function deselectAll(state: SelectionState): SelectionState {
  return { mode: state.mode, selected: new Set(), anchor: null };
}

/**
 * The selection once the listed ids changed from `before` to `after` while selecting. The later
 * pages of an arriving list leave it as it is (every id listed before is still listed), those
 * pages' ids joining it when select all meant them; any other change (a bulk action, a deletion,
 * a new result) ends the selection mode.
 */
export function afterListChange(
  state: SelectionState,
  before: readonly string[],
  beforeArriving: boolean,
  after: readonly string[],
): SelectionState {
  if (!state.mode) return state;
  if (!beforeArriving) return NO_SELECTION;
  const listed = new Set(after);
  if (!before.every((id) => listed.has(id))) return NO_SELECTION;
  if (state.withArriving !== true) return state;
  const earlier = new Set(before);
  const selected = new Set(state.selected);
  for (const id of after) if (!earlier.has(id)) selected.add(id);
  return { ...state, selected };
}

/**
 * How many ids are selected: the selected ones listed, and while the list is arriving (`listed` of
 * its `total` ids in), those still to come when select all meant them.
 */
export function selectedCount(state: SelectionState, listedSelected: number, arriving: boolean, listed: number, total: number): number {
  const toCome = arriving && state.withArriving === true ? Math.max(0, total - listed) : 0;
  return listedSelected + toCome;
}

export interface ActivateModifiers {
  /** Ctrl, or Cmd on macOS. */
  readonly primary: boolean;
  readonly shift: boolean;
}

export interface ActivateOptions {
  readonly rangeMode: RangeMode;
  /** Ctrl is looked at before Shift. */
  readonly ctrlFirst: boolean;
  readonly bucketOf: (id: string) => readonly string[] | null;
}

/** A click (or Enter) on an item: the next state, or "plain" when the item should simply open. */
export function activate(
  state: SelectionState,
  id: string,
  modifiers: ActivateModifiers,
  options: ActivateOptions,
): SelectionState | 'plain' {
  if (options.ctrlFirst && modifiers.primary) return state.mode ? toggleAndAnchor(state, id) : enterWith(state, id);
  if (state.mode) {
    return modifiers.shift ? toggleRange(state, id, options.bucketOf(id), options.rangeMode) : toggleAndAnchor(state, id);
  }
  return modifiers.primary ? enterWith(state, id) : 'plain';
}

const NONE_SELECTED: readonly string[] = [];

/** The selected ids that are still listed, in list order (no pass over the list while nothing is selected). */
export function liveSelectedIds(state: SelectionState, listedIds: readonly string[]): readonly string[] {
  if (state.selected.size === 0) return NONE_SELECTED;
  return listedIds.filter((id) => state.selected.has(id));
}

/** The ids still listed when a held action is confirmed; the rest were removed meanwhile. */
export function stillListed(ids: readonly string[], listedIds: readonly string[]): string[] {
  const listed = new Set(listedIds);
  return ids.filter((id) => listed.has(id));
}
