import { useEffect, useMemo, useState } from 'react';
import {
  buildPlaceRows,
  buildPlaceRowsInSlices,
  isHeadOf,
  sameRowsShape,
  type PlaceRows,
  type RowNote,
  type RowsInput,
} from '../../domain/notes-place';
import { idleSlice } from '../../platform/idle/idleSlice';

/** The rows the place shows, with the notes they are of. */
export interface ShownPlaceRows<T extends RowNote> extends PlaceRows {
  /** The notes the rows show: the list, or the start of it shown before while the rows of the whole are built. */
  readonly notes: readonly T[];
  /** The rows of a longer list than `notes` are being built (the rest of the list has come). */
  readonly arriving: boolean;
}

interface Built<T extends RowNote> {
  readonly notes: readonly T[];
  readonly input: RowsInput;
  readonly rows: ShownPlaceRows<T>;
}

/** The rows shown, and those of the list shown before them (a plain list under a search). */
interface Kept<T extends RowNote> {
  readonly current: Built<T>;
  readonly before: Built<T> | null;
}

/**
 * From this length on, the rows of the rest of a list that comes after its start are built in idle
 * slices while the start shows: at 100,000 notes the build is a frame's work of its own.
 */
export const SLICED_ROWS_FROM = 20_000;

const sameInput = (a: RowsInput, b: RowsInput) => a.pinnedApart === b.pinnedApart && a.grouping === b.grouping && a.columns === b.columns;

function built<T extends RowNote>(notes: readonly T[], input: RowsInput, rows: PlaceRows): Built<T> {
  return { notes, input, rows: { ...rows, notes, arriving: false } };
}

/**
 * The place's rows for the list. A new list whose notes, order, pins and periods are those of the
 * last one (a note saved: one record changed) keeps the rows it had; the list shown before the
 * last one coming back as it was (a search cleared) takes its rows back rather than building them
 * again; the whole of a long list coming after its start (its first page) has its rows built in
 * idle slices, and the start shows meanwhile, marked as arriving. `input.grouping` is compared by
 * identity, so the caller keeps it stable.
 */
export function usePlaceRows<T extends RowNote>(notes: readonly T[], input: RowsInput): ShownPlaceRows<T> {
  const [kept, setKept] = useState<Kept<T>>(() => ({ current: built(notes, input, buildPlaceRows(notes, input)), before: null }));
  const { current, before } = kept;
  const arrivingRows = useMemo<ShownPlaceRows<T>>(() => ({ ...current.rows, arriving: true }), [current]);
  const unchanged = current.notes === notes && sameInput(current.input, input);
  const comesBack = !unchanged && before !== null && before.notes === notes && sameInput(before.input, input);
  const restCame =
    !unchanged &&
    !comesBack &&
    sameInput(current.input, input) &&
    notes.length >= SLICED_ROWS_FROM &&
    current.notes.length < notes.length &&
    isHeadOf(current.notes, notes);

  const slicing = restCame ? notes : null;
  const { pinnedApart, grouping, columns } = input;
  useEffect(() => {
    if (slicing === null) return;
    let live = true;
    const rowsInput: RowsInput = { pinnedApart, grouping, columns };
    const show = (rows: PlaceRows) =>
      setKept((k) => (k.current === current ? { current: built(slicing, rowsInput, rows), before: k.current } : k));
    buildPlaceRowsInSlices(slicing, rowsInput, { pause: idleSlice, proceed: () => live }).then(
      (rows) => {
        if (rows !== null && live) show(rows);
      },
      (err: unknown) => {
        console.error('[notes] failed to build the rows in slices; building them at once', err);
        if (live) show(buildPlaceRows(slicing, rowsInput));
      },
    );
    return () => {
      live = false;
    };
  }, [slicing, current, pinnedApart, grouping, columns]);

  if (unchanged) return current.rows;
  if (restCame) return arrivingRows;
  let next: Built<T>;
  if (comesBack) next = before;
  else {
    const same = sameInput(current.input, input) && sameRowsShape(current.notes, notes, input);
    next = built(notes, input, same ? current.rows : buildPlaceRows(notes, input));
  }
  // Kept from render to render as React's own way to follow a changed prop: the state set while
  // rendering is in place before the children render.
  setKept({ current: next, before: current });
  return next.rows;
}
