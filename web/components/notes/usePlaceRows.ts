import { useState } from 'react';
import { buildPlaceRows, sameRowsShape, type PlaceRows, type RowNote, type RowsInput } from '../../domain/notes-place';

interface Built {
  readonly notes: readonly RowNote[];
  readonly input: RowsInput;
  readonly rows: PlaceRows;
}

/** The rows shown, and those of the list shown before them (a plain list under a search). */
interface Kept {
  readonly current: Built;
  readonly before: Built | null;
}

const sameInput = (a: RowsInput, b: RowsInput) => a.pinnedApart === b.pinnedApart && a.grouping === b.grouping && a.columns === b.columns;

/**
 * The place's rows for the list. A new list whose notes, order, pins and periods are those of the
 * last one (a note saved: one record changed) keeps the rows it had; the list shown before the
 * last one coming back as it was (a search cleared) takes its rows back rather than building them
 * again. `input.grouping` is compared by identity, so the caller keeps it stable.
 */
export function usePlaceRows(notes: readonly RowNote[], input: RowsInput): PlaceRows {
  const [kept, setKept] = useState<Kept>(() => ({ current: { notes, input, rows: buildPlaceRows(notes, input) }, before: null }));
  const { current, before } = kept;
  if (current.notes === notes && sameInput(current.input, input)) return current.rows;
  let next: Built;
  if (before !== null && before.notes === notes && sameInput(before.input, input)) next = before;
  else {
    const rows =
      sameInput(current.input, input) && sameRowsShape(current.notes, notes, input) ? current.rows : buildPlaceRows(notes, input);
    next = { notes, input, rows };
  }
  // Kept from render to render as React's own way to follow a changed prop: the state set while
  // rendering is in place before the children render.
  setKept({ current: next, before: current });
  return next.rows;
}
