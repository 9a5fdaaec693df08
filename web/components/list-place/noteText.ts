// The dates a note's card or list row shows.

export { bodyOf, trimmedBodySnippet } from '../../domain/notes-place';

const LONG_DATE = new Intl.DateTimeFormat('ru-RU', { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
const TIME = new Intl.DateTimeFormat('ru-RU', { hour: '2-digit', minute: '2-digit' });
const DAY_MONTH = new Intl.DateTimeFormat('ru-RU', { day: 'numeric', month: 'short' });

/** Day, short month, hour and minute, in the ru-RU form whatever the interface language. */
export function formatNoteDate(ms: number): string {
  return LONG_DATE.format(ms);
}

/** Today: the time; other days: day and short month (ru-RU). */
export function formatCompactDate(ms: number, now: number): string {
  const day = new Date(ms);
  const today = new Date(now);
  const sameDay = day.getFullYear() === today.getFullYear() && day.getMonth() === today.getMonth() && day.getDate() === today.getDate();
  return sameDay ? TIME.format(ms) : DAY_MONTH.format(ms);
}
