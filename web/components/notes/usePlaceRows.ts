import { useState } from 'react';
import { buildPlaceRows, sameRowsShape, type PlaceRows, type RowNote, type RowsInput } from '../../domain/notes-place';

interface Built {
  readonly notes: readonly RowNote[];
  readonly input: RowsInput;
  readonly rows: PlaceRows;
}

const sameInput = (a: RowsInput, b: RowsInput) => a.pinnedApart === b.pinnedApart && a.grouping === b.grouping && a.columns === b.columns;

/**
 * The place's rows for the list. A new list whose notes, order, pins and periods are those of the
 * last one (a note saved: one record changed) keeps the rows it had; `input.grouping` is compared by
 * identity, so the caller keeps it stable.
 */
export function usePlaceRows(notes: readonly RowNote[], input: RowsInput): PlaceRows {
  const [built, setBuilt] = useState<Built>(() => ({ notes, input, rows: buildPlaceRows(notes, input) }));
  if (built.notes === notes && sameInput(built.input, input)) return built.rows;
  // Kept from render to render as React's own way to follow a changed prop: the state set while
  // rendering is in place before the children render.
  const rows = sameInput(built.input, input) && sameRowsShape(built.notes, notes, input) ? built.rows : buildPlaceRows(notes, input);
  setBuilt({ notes, input, rows });
  return rows;
}
