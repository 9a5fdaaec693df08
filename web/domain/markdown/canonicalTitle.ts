// The canonical title: the form in which wiki links and note titles are compared and stored.

/** Canonical titles keep at most this many code points (not UTF-16 units). */
const TITLE_MAX_CODE_POINTS = 100;

const WHITE_SPACE_RUN = /\s+/g;
const SQUARE_BRACKETS = /[[\]]/g;

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/** First `max` code points of `text`; a surrogate pair is never split. */
function firstCodePoints(text: string, max: number): string {
  let units = 0;
  for (let points = 0; units < text.length && points < max; points += 1) {
    const pair = isHighSurrogate(text.charCodeAt(units)) && units + 1 < text.length && isLowSurrogate(text.charCodeAt(units + 1));
    units += pair ? 2 : 1;
  }
  return text.slice(0, units);
}

/**
 * Canonical form of one line: trimmed, every `[` and `]` removed, each run of white space
 * replaced by one blank, trimmed again and cut to its first 100 code points. A blank line
 * gives the empty text.
 */
export function canonicalTitleForm(line: string): string {
  const collapsed = line.trim().replace(SQUARE_BRACKETS, '').replace(WHITE_SPACE_RUN, ' ').trim();
  return firstCodePoints(collapsed, TITLE_MAX_CODE_POINTS);
}

/**
 * Canonical title of a text: the canonical form of its first line that is not blank, or null
 * when every line is blank. Lines end at a line feed (a carriage return before it is white
 * space and goes with the trimming).
 */
export function canonicalLinkTitle(text: string): string | null {
  let start = 0;
  while (start <= text.length) {
    const feed = text.indexOf('\n', start);
    const end = feed < 0 ? text.length : feed;
    const line = text.slice(start, end);
    if (line.trim() !== '') return canonicalTitleForm(line);
    if (feed < 0) break;
    start = feed + 1;
  }
  return null;
}
