// The canonical title: the form in which wiki links and note titles are compared and stored.

/** Canonical titles keep at most this many code points (not UTF-16 units). */
const TITLE_MAX_CODE_POINTS = 100;

/** One UTF-16 unit of white space, as the trimming and `\s` take it. */
const WHITE_SPACE = /\s/;

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;
const isLowSurrogate = (code: number) => code >= 0xdc00 && code <= 0xdfff;

/**
 * Canonical form of one line: trimmed, every `[` and `]` removed, each run of white space
 * replaced by one blank, trimmed again and cut to its first 100 code points. A blank line
 * gives the empty text. The line is read only as far as those 100 code points reach (a line of a
 * megabyte took some 100 ms in passes over all of it, at every save of its note).
 */
export function canonicalTitleForm(line: string): string {
  let form = '';
  let points = 0;
  let blank = false;
  for (let at = 0; at < line.length && points < TITLE_MAX_CODE_POINTS;) {
    const code = line.charCodeAt(at);
    const pair = isHighSurrogate(code) && at + 1 < line.length && isLowSurrogate(line.charCodeAt(at + 1));
    const char = pair ? line.slice(at, at + 2) : line.charAt(at);
    at += char.length;
    if (char === '[' || char === ']') continue;
    if (WHITE_SPACE.test(char)) {
      blank = form !== '';
      continue;
    }
    if (blank) {
      form += ' ';
      points += 1;
      blank = false;
      if (points === TITLE_MAX_CODE_POINTS) break;
    }
    form += char;
    points += 1;
  }
  return form;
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
