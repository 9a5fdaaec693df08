// The rows a virtual grid or list of notes draws: the pinned block first (where pinned notes are
// kept apart), then the other notes, grouped into periods under headers when grouping is on, in
// rows of k cards (grid) or one note per row (list); and the display order of the ids.

import { periodKey, type Granularity, type WeekStart } from './periods';
import type { GroupingDateField, SortDirection } from './ordering';
import { appendAll } from '../lists';
import { runStepsInSlices, type SliceOptions } from '../../platform/idle/idleSlice';

export interface RowNote {
  readonly id: string;
  readonly isPinned: boolean;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deletedAt: number | null;
}

export interface Grouping {
  readonly granularity: Granularity;
  readonly field: GroupingDateField;
  readonly direction: SortDirection;
  readonly weekStart: WeekStart;
}

export type PlaceRow =
  | { readonly kind: 'pinned'; readonly itemIds: readonly string[]; readonly hasOthers: boolean }
  | {
      /** One row of the pinned block: the block's label above the first, the "Others" label below the last. */
      readonly kind: 'pinnedRow';
      readonly itemIds: readonly string[];
      readonly first: boolean;
      readonly last: boolean;
      readonly hasOthers: boolean;
    }
  | { readonly kind: 'header'; readonly periodKey: string }
  | { readonly kind: 'cards'; readonly itemIds: readonly string[] }
  | { readonly kind: 'note'; readonly itemId: string };

export interface RowsInput {
  /** Pinned notes form their own block above the others. */
  readonly pinnedApart: boolean;
  readonly grouping: Grouping | null;
  /** Cards per row in the grid; null for the list (one note per row). */
  readonly columns: number | null;
}

export interface PlaceRows {
  readonly rows: readonly PlaceRow[];
  /** Display order: pinned first (when kept apart), then the others as the rows show them. */
  readonly orderedIds: readonly string[];
  /** The unpinned notes by period key (only with grouping), in the order the rows show the periods. */
  readonly periods: ReadonlyMap<string, readonly string[]>;
}

function dateOf(note: RowNote, field: GroupingDateField): number {
  return (field === 'deletedAt' ? note.deletedAt : note[field]) ?? 0;
}

/** How many notes a step of the row building handles before it may pause. */
const STEP_NOTES = 1024;

/** The notes by period key; periods sorted as text in the direction, notes in their given order. */
export function groupIntoPeriods<T extends RowNote>(notes: readonly T[], grouping: Grouping): Map<string, T[]> {
  return runSteps(periodSteps(notes, grouping));
}

function* periodSteps<T extends RowNote>(notes: readonly T[], grouping: Grouping): Generator<void, Map<string, T[]>> {
  const byKey = new Map<string, T[]>();
  for (let i = 0; i < notes.length; i += 1) {
    const note = notes[i]!;
    const key = periodOf(note, grouping);
    const list = byKey.get(key);
    if (list === undefined) byKey.set(key, [note]);
    else list.push(note);
    if (i % STEP_NOTES === STEP_NOTES - 1) yield;
  }
  const keys = [...byKey.keys()].sort();
  if (grouping.direction !== 'asc') keys.reverse();
  return new Map(keys.map((key) => [key, byKey.get(key) ?? []] as const));
}

/** Appends the rows of `ids` (one note per row, or rows of `columns` cards) to `rows`. */
function* bodyRowSteps(rows: PlaceRow[], ids: readonly string[], columns: number | null): Generator<void, void> {
  const size = columns === null ? 1 : Math.max(1, columns);
  for (let i = 0; i < ids.length; i += size) {
    rows.push(columns === null ? { kind: 'note', itemId: ids[i]! } : { kind: 'cards', itemIds: ids.slice(i, i + size) });
    if (i % STEP_NOTES < size) yield;
  }
}

/** The ids of `notes`, in steps. */
function* idSteps(notes: readonly RowNote[]): Generator<void, string[]> {
  const ids: string[] = [];
  for (let i = 0; i < notes.length; i += 1) {
    ids.push(notes[i]!.id);
    if (i % STEP_NOTES === STEP_NOTES - 1) yield;
  }
  return ids;
}

/** The rows of the notes, built in steps that each handle a bounded number of notes. */
function* rowSteps(notes: readonly RowNote[], input: RowsInput): Generator<void, PlaceRows> {
  const pinned: string[] = [];
  let others: readonly RowNote[] = notes;
  if (input.pinnedApart) {
    const rest: RowNote[] = [];
    for (let i = 0; i < notes.length; i += 1) {
      const note = notes[i]!;
      if (note.isPinned) pinned.push(note.id);
      else rest.push(note);
      if (i % STEP_NOTES === STEP_NOTES - 1) yield;
    }
    others = rest;
  }
  const rows: PlaceRow[] = [];
  if (pinned.length > 0) rows.push({ kind: 'pinned', itemIds: pinned, hasOthers: others.length > 0 });
  const periods = new Map<string, string[]>();
  const orderedIds = [...pinned];
  if (input.grouping === null) {
    const ids = yield* idSteps(others);
    yield* bodyRowSteps(rows, ids, input.columns);
    appendAll(orderedIds, ids);
  } else {
    for (const [key, members] of yield* periodSteps(others, input.grouping)) {
      const ids = yield* idSteps(members);
      periods.set(key, ids);
      rows.push({ kind: 'header', periodKey: key });
      yield* bodyRowSteps(rows, ids, input.columns);
      appendAll(orderedIds, ids);
    }
  }
  return { rows, orderedIds, periods };
}

function runSteps<T>(steps: Generator<void, T>): T {
  for (;;) {
    const step = steps.next();
    if (step.done === true) return step.value;
  }
}

export function buildPlaceRows(notes: readonly RowNote[], input: RowsInput): PlaceRows {
  return runSteps(rowSteps(notes, input));
}

/**
 * `buildPlaceRows` in slices of about `sliceMs` with `pause` awaited between them (at 100,000 notes
 * the whole build is a frame's work of its own). Answers null once `proceed` says no more.
 */
export function buildPlaceRowsInSlices(notes: readonly RowNote[], input: RowsInput, options: SliceOptions): Promise<PlaceRows | null> {
  return runStepsInSlices(rowSteps(notes, input), options);
}

/** Whether `head` is the start of `list`: the same notes, in the same order, pinned alike. */
export function isHeadOf(head: readonly RowNote[], list: readonly RowNote[]): boolean {
  if (head.length > list.length) return false;
  for (let i = 0; i < head.length; i += 1) {
    const a = head[i]!;
    const b = list[i]!;
    if (a !== b && (a.id !== b.id || a.isPinned !== b.isPinned)) return false;
  }
  return true;
}

/**
 * Whether the rows built from `before` hold for `after` as they are: the same notes in the same
 * order, pinned alike where pins are kept apart and, with grouping, in the same periods. A save
 * changes one record of a list that may hold 100,000; the rows need not be built again for it.
 */
export function sameRowsShape(before: readonly RowNote[], after: readonly RowNote[], input: RowsInput): boolean {
  if (before.length !== after.length) return false;
  const { grouping } = input;
  for (let i = 0; i < after.length; i += 1) {
    const a = before[i]!;
    const b = after[i]!;
    if (a === b) continue;
    if (a.id !== b.id || (input.pinnedApart && a.isPinned !== b.isPinned)) return false;
    if (grouping !== null && periodOf(a, grouping) !== periodOf(b, grouping)) return false;
  }
  return true;
}

function periodOf(note: RowNote, grouping: Grouping): string {
  return periodKey(dateOf(note, grouping.field), grouping.granularity, grouping.weekStart);
}

/** The key React and the measurement cache know a row by. */
export function placeRowKey(row: PlaceRow): string {
  switch (row.kind) {
    case 'pinned':
      return 'pinned-block';
    case 'pinnedRow':
      return `pinned:${row.itemIds[0] ?? ''}`;
    case 'header':
      return `header:${row.periodKey}`;
    case 'cards':
      return row.itemIds[0] ?? 'cards';
    case 'note':
      return row.itemId;
  }
}

/** The index of the row that holds the note (the pinned block counts as a row), or -1. */
export function rowIndexOf(rows: readonly PlaceRow[], id: string): number {
  return rows.findIndex((row) => {
    if (row.kind === 'note') return row.itemId === id;
    if (row.kind === 'header') return false;
    return row.itemIds.includes(id);
  });
}

/**
 * The grid form of list rows: consecutive note rows (within a period) become rows of k cards.
 * Rows with no note row (built as card rows already) are answered as they are.
 */
export function chunkIntoCards(rows: readonly PlaceRow[], columns: number): readonly PlaceRow[] {
  if (!rows.some((row) => row.kind === 'note')) return rows;
  const size = Math.max(1, columns);
  const out: PlaceRow[] = [];
  let pending: string[] = [];
  const flush = () => {
    for (let i = 0; i < pending.length; i += size) out.push({ kind: 'cards', itemIds: pending.slice(i, i + size) });
    pending = [];
  };
  for (const row of rows) {
    if (row.kind === 'note') {
      pending.push(row.itemId);
      continue;
    }
    flush();
    out.push(row);
  }
  flush();
  return out;
}

/**
 * The pinned block as rows of `size` notes (a row of cards, or one note per row in the list), so
 * that a long block scrolls row by row like the others; the other rows stay as they are.
 */
export function splitPinnedBlock(rows: readonly PlaceRow[], size: number): readonly PlaceRow[] {
  // The pinned block, when there is one, is the first row.
  const block = rows[0];
  if (block?.kind !== 'pinned') return rows;
  const out: PlaceRow[] = [];
  const step = Math.max(1, size);
  for (let i = 0; i < block.itemIds.length; i += step)
    out.push({
      kind: 'pinnedRow',
      itemIds: block.itemIds.slice(i, i + step),
      first: i === 0,
      last: i + step >= block.itemIds.length,
      hasOthers: block.hasOthers,
    });
  return out.concat(rows.slice(1));
}
