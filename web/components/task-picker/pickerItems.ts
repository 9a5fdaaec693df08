// What the attach picker lists: the first notes whose title contains the query (any letter case;
// every note while the query is blank), the current note among them shown but not choosable, and
// the keyboard's steps over the choosable ones.

const PICKER_LIMIT = 5;

export interface PickerNote {
  readonly id: string;
  readonly title: string | null;
  readonly updatedAt: number;
}

export interface PickerItem {
  readonly id: string;
  readonly title: string | null;
  /** The note the tasks are attached from: listed, never picked. */
  readonly isCurrent: boolean;
}

/** The listed notes: newest change first, at most five. */
export function pickerItems(notes: readonly PickerNote[], query: string, currentNoteId: string | null): PickerItem[] {
  const needle = query.trim().toLocaleLowerCase();
  const matching = needle === '' ? [...notes] : notes.filter((note) => (note.title ?? '').toLocaleLowerCase().includes(needle));
  matching.sort((a, b) => b.updatedAt - a.updatedAt || (a.id < b.id ? 1 : a.id > b.id ? -1 : 0));
  return matching.slice(0, PICKER_LIMIT).map((note) => ({ id: note.id, title: note.title, isCurrent: note.id === currentNoteId }));
}

/** The first choosable item, or -1. */
export function firstSelectable(items: readonly PickerItem[]): number {
  return items.findIndex((item) => !item.isCurrent);
}

/** The next choosable item from `from` in the direction `step` (+1 down, -1 up); stays put at the ends. */
export function stepSelectable(items: readonly PickerItem[], from: number, step: 1 | -1): number {
  for (let i = from + step; i >= 0 && i < items.length; i += step) {
    if (!items[i]!.isCurrent) return i;
  }
  return from;
}
