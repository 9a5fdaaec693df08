// The four chips of the Tasks page: search by note title, include done (widens the list to active
// and done together), with a note, without a note. The last two exclude each other.

export interface TaskPageChips {
  readonly searchNoteTitle: boolean;
  readonly includeDone: boolean;
  readonly withNote: boolean;
  readonly withoutNote: boolean;
}

export type TaskPageChip = keyof TaskPageChips;

export const NO_TASK_CHIPS: TaskPageChips = { searchNoteTitle: false, includeDone: false, withNote: false, withoutNote: false };

/** Flips one chip; turning one of the note chips on turns the other off. */
export function toggleTaskChip(chips: TaskPageChips, chip: TaskPageChip): TaskPageChips {
  const on = !chips[chip];
  const next = { ...chips, [chip]: on };
  if (on && chip === 'withNote') next.withoutNote = false;
  if (on && chip === 'withoutNote') next.withNote = false;
  return next;
}

export function anyTaskChip(chips: TaskPageChips): boolean {
  return chips.searchNoteTitle || chips.includeDone || chips.withNote || chips.withoutNote;
}
