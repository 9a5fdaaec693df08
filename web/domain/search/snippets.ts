// Highlighted snippets of search hits, as a list of pieces the list views render, the hits marked.
// Full-text snippets come from FTS5's `snippet` with two control characters as marks; LIKE hits
// are cut out of the text here.

/** One piece of a snippet; `matched` pieces are hits. */
export interface SnippetPart {
  readonly text: string;
  readonly matched: boolean;
}

/** Start of a hit in a full-text snippet. */
export const SNIPPET_START_MARK = '\u0001';
/** End of a hit in a full-text snippet. */
export const SNIPPET_END_MARK = '\u0002';
/** Stands for text left out of a full-text snippet. */
export const SNIPPET_ELLIPSIS = '\u2026';
/** The most tokens a full-text snippet holds. */
export const SNIPPET_TOKENS = 24;

/** Characters a LIKE snippet keeps before the first hit. */
const LIKE_SNIPPET_BEFORE = 30;
/** Characters a LIKE snippet keeps after the end of the first hit. */
const LIKE_SNIPPET_AFTER = 60;

/** Splits a marked snippet: the text between a start mark and the next end mark is matched. */
export function splitMarkedSnippet(text: string | null | undefined): SnippetPart[] {
  if (typeof text !== 'string' || text === '') return [];
  const parts: SnippetPart[] = [];
  let piece = '';
  let matched = false;
  const flush = (): void => {
    if (piece !== '') parts.push({ text: piece, matched });
    piece = '';
  };
  for (const char of text) {
    if (char === SNIPPET_START_MARK) {
      flush();
      matched = true;
    } else if (char === SNIPPET_END_MARK) {
      flush();
      matched = false;
    } else {
      piece += char;
    }
  }
  flush();
  return parts;
}

/** True when some part is a hit. */
export function hasMatchedPart(parts: readonly SnippetPart[]): boolean {
  return parts.some((part) => part.matched);
}

function hitPattern(word: string, global: boolean): RegExp {
  // Unicode case folding keeps the text's own positions, also where lower case changes length.
  const escaped = word.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
  return new RegExp(escaped, global ? 'giu' : 'iu');
}

/** Where `word` first occurs in `text`, ignoring case; null when nowhere or for an empty word. */
export function findHit(text: string | null | undefined, word: string): { index: number; length: number } | null {
  if (typeof text !== 'string' || word === '') return null;
  const match = hitPattern(word, false).exec(text);
  return match === null ? null : { index: match.index, length: match[0].length };
}

function isLowSurrogate(code: number): boolean {
  return code >= 0xdc00 && code <= 0xdfff;
}

/**
 * The text from 30 characters before the first hit of `word` (ignoring case) to 60 characters
 * after its end, clamped to the text and never cutting a character in two, with every whole
 * occurrence of the word in it marked. Empty when the word does not occur.
 */
export function likeSnippet(text: string | null | undefined, word: string): SnippetPart[] {
  const hit = findHit(text, word);
  if (hit === null || typeof text !== 'string') return [];
  let start = Math.max(0, hit.index - LIKE_SNIPPET_BEFORE);
  let end = Math.min(text.length, hit.index + hit.length + LIKE_SNIPPET_AFTER);
  if (start > 0 && isLowSurrogate(text.charCodeAt(start))) start += 1;
  if (end < text.length && isLowSurrogate(text.charCodeAt(end))) end -= 1;
  const window = text.slice(start, end);

  const parts: SnippetPart[] = [];
  let last = 0;
  for (const match of window.matchAll(hitPattern(word, true))) {
    if (match.index > last) parts.push({ text: window.slice(last, match.index), matched: false });
    parts.push({ text: match[0], matched: true });
    last = match.index + match[0].length;
  }
  if (last < window.length) parts.push({ text: window.slice(last), matched: false });
  return parts;
}
