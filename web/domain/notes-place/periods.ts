// Periods of the grouped notes views: the key of a day, an ISO week or a month a time falls in,
// when such a period starts, and what its header says. Weeks may start on Sunday: a Sunday then
// belongs to the ISO week that follows it.

import dayjs, { type Dayjs } from 'dayjs';
import 'dayjs/locale/en';
import 'dayjs/locale/ru';
import isoWeek from 'dayjs/plugin/isoWeek';

dayjs.extend(isoWeek);

export type Granularity = 'day' | 'week' | 'month';
export type WeekStart = 'monday' | 'sunday';
export type Language = 'ru' | 'en';

const two = (n: number) => String(n).padStart(2, '0');

/** The ISO week-numbering year and week of a local calendar day. */
function isoWeekOf(year: number, month: number, day: number): [number, number] {
  const t = new Date(Date.UTC(year, month, day));
  const weekday = t.getUTCDay() || 7;
  // The Thursday of the same ISO week decides the year.
  t.setUTCDate(t.getUTCDate() + 4 - weekday);
  const yearStart = Date.UTC(t.getUTCFullYear(), 0, 1);
  return [t.getUTCFullYear(), Math.ceil(((t.getTime() - yearStart) / 86_400_000 + 1) / 7)];
}

/**
 * "YYYY-MM-DD", "YYYY-MM", or the ISO week-numbering year, "-W" and the two-digit ISO week (local
 * time). Plain date arithmetic: it runs for every listed note.
 */
export function periodKey(ms: number, granularity: Granularity, weekStart: WeekStart): string {
  const d = new Date(ms);
  const year = d.getFullYear();
  const month = d.getMonth();
  if (granularity === 'day') return `${year}-${two(month + 1)}-${two(d.getDate())}`;
  if (granularity === 'month') return `${year}-${two(month + 1)}`;
  const [weekYear, week] = isoWeekOf(year, month, d.getDate() + (weekStart === 'sunday' ? 1 : 0));
  return `${weekYear}-W${two(week)}`;
}

const WEEK_KEY = /^(\d{4})-W(\d{2})$/;

/** The first day of the period (local midnight): Monday of a week, or the Sunday before it. */
export function periodStart(key: string, granularity: Granularity, weekStart: WeekStart): Dayjs {
  if (granularity === 'day') return dayjs(`${key}T00:00:00`);
  if (granularity === 'month') return dayjs(`${key}-01T00:00:00`);
  const m = WEEK_KEY.exec(key);
  if (m === null) return dayjs(0);
  // 4 January always lies in ISO week 1 of its year.
  const monday = dayjs(`${m[1]}-01-04T00:00:00`).isoWeek(Number(m[2])).startOf('isoWeek');
  return weekStart === 'sunday' ? monday.subtract(1, 'day') : monday;
}

/** The key of the period `steps` units before the one holding `now`. */
export function periodKeyBefore(now: number, granularity: Granularity, weekStart: WeekStart, steps: number): string {
  return periodKey(dayjs(now).subtract(steps, granularity).valueOf(), granularity, weekStart);
}

export interface PeriodLabel {
  /** The text key of the header. */
  readonly key: string;
  readonly params: Readonly<Record<string, string | number>>;
}

/** The header of a period, with month and day names in the interface language. */
export function periodLabel(key: string, granularity: Granularity, weekStart: WeekStart, language: Language): PeriodLabel {
  const start = periodStart(key, granularity, weekStart).locale(language);
  if (granularity === 'day') return { key: 'search.timeline.periodLabel.day', params: { date: start.format('D MMMM YYYY') } };
  if (granularity === 'month') {
    return { key: 'search.timeline.periodLabel.month', params: { month: start.format('MMMM'), year: start.format('YYYY') } };
  }
  const week = Number(WEEK_KEY.exec(key)?.[2] ?? 0);
  const range = `${start.format('D MMM')} – ${start.add(6, 'day').format('D MMM')}`;
  return { key: 'search.timeline.periodLabel.week', params: { week, range } };
}

/** The short label of a timeline segment: the day of the month, the week number or the short month name. */
export function periodShortLabel(key: string, granularity: Granularity, weekStart: WeekStart, language: Language): string {
  if (granularity === 'week') return String(Number(WEEK_KEY.exec(key)?.[2] ?? 0));
  const start = periodStart(key, granularity, weekStart).locale(language);
  return granularity === 'day' ? start.format('D') : start.format('MMM');
}
