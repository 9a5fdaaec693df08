// What a note's card or list row shows of its text: the body after the title line, the search
// snippet trimmed of the title, and the dates.

import type { SnippetPart } from '../../domain/search';

/** The content after its first line (empty when there is no second line). */
export function bodyOf(content: string): string {
  const newline = content.indexOf('\n');
  return newline < 0 ? '' : content.slice(newline + 1);
}

/**
 * The body snippet with the title line cut off: when the joined snippet text and the content
 * start alike, the first min(title-line length, snippet length) characters are dropped across the
 * parts. The trimmed snippet is used only when a matched run remains; otherwise null.
 */
export function trimmedBodySnippet(parts: readonly SnippetPart[], content: string): SnippetPart[] | null {
  if (parts.length === 0) return null;
  const joined = parts.map((p) => p.text).join('');
  const titleLine = content.split('\n', 1)[0] ?? '';
  let drop = 0;
  if (titleLine !== '' && content.startsWith(joined.slice(0, Math.min(joined.length, titleLine.length)))) {
    drop = Math.min(titleLine.length, joined.length);
  }
  const out: SnippetPart[] = [];
  for (const part of parts) {
    if (drop >= part.text.length) {
      drop -= part.text.length;
      continue;
    }
    out.push({ text: part.text.slice(drop), matched: part.matched });
    drop = 0;
  }
  return out.some((p) => p.matched && p.text !== '') ? out : null;
}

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
