// Between the chips' date range (milliseconds, both ends included, local days) and the picker's
// value (local calendar days as "YYYY-MM-DD").

import type { DateRange } from '../../feature/search-and-filters';

export type PickerRange = [string | null, string | null];

const pad = (n: number) => String(n).padStart(2, '0');

function dayOf(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

function partsOf(day: string): [number, number, number] | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(day);
  return match === null ? null : [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
}

function startOfDay(year: number, month: number, day: number): number {
  const date = new Date(0);
  date.setFullYear(year, month, day);
  date.setHours(0, 0, 0, 0);
  return date.getTime();
}

export function pickerValueOf(range: DateRange | null): PickerRange {
  return range === null ? [null, null] : [dayOf(range.from), dayOf(range.to)];
}

/** The range of a chosen pair of days: start of the first to the end of the last; none unless both are chosen. */
export function rangeOfPicker([first, last]: PickerRange): DateRange | null {
  if (first === null || last === null) return null;
  const a = partsOf(first);
  const b = partsOf(last);
  if (a === null || b === null) return null;
  const [from, to] = startOfDay(...a) <= startOfDay(...b) ? [a, b] : [b, a];
  return { from: startOfDay(...from), to: startOfDay(to[0], to[1], to[2] + 1) - 1 };
}
