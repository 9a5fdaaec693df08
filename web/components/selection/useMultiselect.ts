import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import {
  activate,
  afterListChange,
  deselectAll as clearSelected,
  enterWith as enterWithId,
  liveSelectedIds,
  NO_SELECTION,
  selectAll as selectEvery,
  selectedCount as countSelected,
  toggle as toggleId,
  toggleRange as toggleRangeOf,
  type RangeMode,
  type SelectionState,
} from '../../domain/selection';
import { currentPlatform } from '../../platform/runtime';

export interface MultiselectOptions {
  /** The ordered ids of the list that holds `id` (the range bucket), or null. */
  readonly bucketOf: (id: string) => readonly string[] | null;
  readonly getAllIds: () => readonly string[];
  readonly rangeMode: RangeMode;
  readonly ctrlFirst?: boolean;
  /** A plain activation outside selection mode. */
  readonly onPlain: (id: string) => void;
  /** The selection ends whenever this changes (a new search). */
  readonly resetKey: string;
  /**
   * The listed ids: while selecting, a change of this set ends the selection, but for the later
   * pages of an arriving list.
   */
  readonly rows: readonly string[];
  /** `rows` is the first part of the list: its later pages are on their way and join it. */
  readonly arriving?: boolean;
  /** How many ids the whole list holds while it is arriving, once known (else the rows in). */
  readonly total?: number | null;
}

export interface Multiselect {
  readonly selectionMode: boolean;
  readonly selectedIds: ReadonlySet<string>;
  readonly anchor: string | null;
  readonly exit: () => void;
  /** The selected ids still listed, in list order. */
  readonly liveRowIds: readonly string[];
  /** How many ids are selected, those of an arriving list still to come included. */
  readonly selectedCount: number;
  /** How many ids the list holds, those still to come included. */
  readonly totalCount: number;
  /** The selection takes in ids still to come: only once they are in does it hold them all. */
  readonly awaitsRows: boolean;
  readonly enterWith: (id: string) => void;
  readonly toggle: (id: string) => void;
  readonly toggleRange: (id: string) => void;
  readonly selectAll: () => void;
  readonly deselectAll: () => void;
  readonly handleActivate: (id: string, event: MouseEvent | KeyboardEvent) => void;
}

/** Escape does not end a selection while the focus is somewhere that uses the key itself. */
const KEEPS_ESCAPE =
  'input, textarea, select, [contenteditable=""], [contenteditable="true"], [data-hotkey-recorder], [role="dialog"], [role="menu"]';

function focusKeepsEscape(): boolean {
  const active = document.activeElement;
  return active instanceof Element && active.closest(KEEPS_ESCAPE) !== null;
}

function sameMembers(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  const set = new Set(a);
  return b.every((id) => set.has(id));
}

/**
 * The selection controller of a list: single picks, Ctrl (Cmd) toggles and Shift ranges in the
 * list's display order. The mode ends on a new `resetKey`, when the listed ids change while
 * selecting, and on Escape.
 */
export function useMultiselect(options: MultiselectOptions): Multiselect {
  const [state, setState] = useState<SelectionState>(NO_SELECTION);
  const optionsRef = useRef(options);
  optionsRef.current = options;

  const exit = useCallback(() => setState(NO_SELECTION), []);
  const enterWith = useCallback((id: string) => setState((s) => enterWithId(s, id)), []);
  const toggle = useCallback((id: string) => setState((s) => toggleId(s, id)), []);
  const toggleRange = useCallback(
    (id: string) => setState((s) => toggleRangeOf(s, id, optionsRef.current.bucketOf(id), optionsRef.current.rangeMode)),
    [],
  );
  const selectAll = useCallback(
    () => setState((s) => selectEvery(s, optionsRef.current.getAllIds(), optionsRef.current.arriving === true)),
    [],
  );
  const deselectAll = useCallback(() => setState((s) => clearSelected(s)), []);

  const stateRef = useRef(state);
  stateRef.current = state;
  const handleActivate = useCallback((id: string, event: MouseEvent | KeyboardEvent) => {
    const { bucketOf, rangeMode, ctrlFirst = false, onPlain } = optionsRef.current;
    const primary = currentPlatform() === 'macos' ? event.metaKey : event.ctrlKey || event.metaKey;
    const next = activate(stateRef.current, id, { primary, shift: event.shiftKey }, { bucketOf, rangeMode, ctrlFirst });
    if (next === 'plain') onPlain(id);
    else setState(next);
  }, []);

  // A new search ends the selection.
  const { resetKey, rows, arriving = false, total = null } = options;
  useEffect(() => exit(), [resetKey, exit]);

  // While selecting, a change of the listed ids (a bulk action, a deletion elsewhere) ends it; the
  // later pages of an arriving list do not. The ids are compared only then: a list of 100,000 notes
  // changes at every save. Settled while rendering, so that nothing shows (or runs on) the new
  // rows with the selection of the old ones.
  const [seen, setSeen] = useState({ rows, arriving });
  if (seen.rows !== rows || seen.arriving !== arriving) {
    setSeen({ rows, arriving });
    if (state.mode && !sameMembers(seen.rows, rows)) setState(afterListChange(state, seen.rows, seen.arriving, rows));
  }

  useEffect(() => {
    if (!state.mode) return undefined;
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || focusKeepsEscape()) return;
      exit();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [state.mode, exit]);

  const liveRowIds = useMemo(() => liveSelectedIds(state, rows), [state, rows]);
  const totalCount = arriving ? Math.max(total ?? 0, rows.length) : rows.length;
  const selectedCount = countSelected(state, liveRowIds.length, arriving, rows.length, totalCount);
  const awaitsRows = arriving && state.mode && state.withArriving === true;
  return useMemo(
    () => ({
      selectionMode: state.mode,
      selectedIds: state.selected,
      anchor: state.anchor,
      exit,
      liveRowIds,
      selectedCount,
      totalCount,
      awaitsRows,
      enterWith,
      toggle,
      toggleRange,
      selectAll,
      deselectAll,
      handleActivate,
    }),
    [
      state,
      exit,
      liveRowIds,
      selectedCount,
      totalCount,
      awaitsRows,
      enterWith,
      toggle,
      toggleRange,
      selectAll,
      deselectAll,
      handleActivate,
    ],
  );
}
