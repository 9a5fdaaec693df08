// Text rules of search, shared by the notes, task and drawing searches and the tasks page's
// in-memory filter. Words of three or more code points go to the trigram full-text index; shorter
// words, which a trigram index cannot find, become LIKE patterns. "е" and "ё" count as one letter,
// and short words are also tried in their case forms because SQLite's LIKE folds Latin letters only.
// Any text is a valid query: NUL characters, which SQLite reads as the end of a text, separate
// words like white space, and only the first MAX_SEARCH_WORDS words of a long text are searched.

import type { SqlValue } from '../../platform/adapter/types';

/** Words of at least this many code points use the full-text index. */
export const MIN_MATCH_WORD_LENGTH = 3;

/** Above this many е/ё letters a word is searched as typed (2^8 = 256 forms at most). */
const MAX_YO_LETTERS = 8;

/** Words of at most this many code points are also searched in their case forms. */
const MAX_CASE_VARIANT_LENGTH = 2;

/**
 * A query searches at most this many words, the first ones of its text. Each word becomes a
 * condition of its own, and SQLite refuses a statement whose conditions nest too deeply; a pasted
 * paragraph is searched by its beginning.
 */
export const MAX_SEARCH_WORDS = 32;

const YO_PARTNER: Readonly<Record<string, string>> = {
  '\u0435': '\u0451', // е → ё
  '\u0451': '\u0435', // ё → е
  '\u0415': '\u0401', // Е → Ё
  '\u0401': '\u0415', // Ё → Е
};

const WHITE_SPACE_RUN = /\s+/u;
// eslint-disable-next-line no-control-regex -- NUL is the character this replaces
const NUL = /\u0000/gu;

function codePoints(text: string): string[] {
  return Array.from(text);
}

function unique(values: Iterable<string>): string[] {
  return [...new Set(values)];
}

/**
 * The text as a search can take it: a NUL character, which SQLite would read as the end of the
 * text (an FTS5 string then lacks its closing quote), becomes a blank.
 */
export function searchableText(text: string): string {
  return text.replace(NUL, ' ');
}

/** The first MAX_SEARCH_WORDS words of the searchable, trimmed text, split at runs of white space. */
function wordsOf(text: string): string[] {
  const trimmed = searchableText(text).trim();
  return trimmed === '' ? [] : trimmed.split(WHITE_SPACE_RUN, MAX_SEARCH_WORDS);
}

/**
 * Every form of `word` with each е/ё/Е/Ё kept or swapped with its partner, the word itself first.
 * A word with none, or with more than eight, such letters gives the word alone.
 */
export function yoVariants(word: string): string[] {
  const letters = codePoints(word);
  const positions: number[] = [];
  letters.forEach((letter, index) => {
    if (YO_PARTNER[letter] !== undefined) positions.push(index);
  });
  if (positions.length === 0 || positions.length > MAX_YO_LETTERS) return [word];
  let forms: string[][] = [letters];
  for (const position of positions) {
    forms = forms.flatMap((form) => {
      const swapped = form.slice();
      swapped[position] = YO_PARTNER[form[position] as string] as string;
      return [form, swapped];
    });
  }
  return forms.map((form) => form.join(''));
}

function caseForms(letter: string): string[] {
  const forms = [letter, letter.toLowerCase(), letter.toUpperCase()];
  // A case form that is not one code point (the upper case of "ß" is "SS") is left out.
  return unique(forms.filter((form) => codePoints(form).length === 1));
}

/**
 * For a word of one or two code points, every combination of each code point in its own, lower
 * and upper case form (own, lower, upper; the first code point varies slowest), without
 * duplicates. Longer words give the word alone.
 */
export function caseVariants(word: string): string[] {
  const letters = codePoints(word);
  if (letters.length === 0 || letters.length > MAX_CASE_VARIANT_LENGTH) return [word];
  let combos: string[] = [''];
  for (const letter of letters) {
    const forms = caseForms(letter);
    combos = combos.flatMap((prefix) => forms.map((form) => prefix + form));
  }
  return unique(combos);
}

/** The case variants of `word`, then the е/ё variants of each (unless `expandEyo` is false). */
export function expandWord(word: string, expandEyo = true): string[] {
  const out: string[] = [];
  for (const cased of caseVariants(word)) {
    if (expandEyo) out.push(...yoVariants(cased));
    else out.push(cased);
  }
  return unique(out);
}

export interface SearchWords {
  /** Words of three or more code points, in the order of the text. */
  readonly matchWords: string[];
  /** Words of one or two code points, in the order of the text. */
  readonly likeWords: string[];
}

/** The trimmed text split at white space into full-text words and LIKE words (MAX_SEARCH_WORDS at most). */
export function splitSearchWords(text: string): SearchWords {
  const matchWords: string[] = [];
  const likeWords: string[] = [];
  for (const word of wordsOf(text)) {
    if (codePoints(word).length >= MIN_MATCH_WORD_LENGTH) matchWords.push(word);
    else likeWords.push(word);
  }
  return { matchWords, likeWords };
}

const COLUMN_NAME = /^[A-Za-z_][A-Za-z0-9_.]*$/;

function checkColumns(columns: readonly string[]): void {
  if (columns.length === 0) throw new Error('domain/search: at least one search column is required');
  for (const column of columns) {
    if (!COLUMN_NAME.test(column)) throw new Error(`domain/search: invalid search column ${JSON.stringify(column)}`);
  }
}

/** An FTS5 string: the text in double quotes, inner double quotes doubled. Nothing in it is syntax. */
function ftsString(text: string): string {
  return `"${text.replaceAll('"', '""')}"`;
}

function ftsTerm(text: string, expandEyo: boolean): string {
  const variants = expandEyo ? yoVariants(text) : [text];
  if (variants.length === 1) return ftsString(variants[0] as string);
  return `(${variants.map(ftsString).join(' OR ')})`;
}

function columnFilter(columns: readonly string[]): string {
  checkColumns(columns);
  return `{${columns.join(' ')}} : `;
}

/**
 * The FTS5 query that finds rows holding every word of the text in one of the columns:
 * "{title body} : ("word" AND ("ёлка" OR "елка"))".
 */
export function ftsMatchQuery(text: string, columns: readonly string[], expandEyo = true): string {
  const words = wordsOf(text);
  if (words.length === 0) throw new Error('domain/search: a full-text query needs at least one word');
  const prefix = columnFilter(columns);
  const terms = words.map((word) => ftsTerm(word, expandEyo));
  return prefix + (terms.length === 1 ? (terms[0] as string) : `(${terms.join(' AND ')})`);
}

/** The FTS5 query that finds the whole trimmed text as it stands, words together and in order. */
export function ftsPhraseQuery(text: string, columns: readonly string[], expandEyo = true): string {
  const phrase = searchableText(text).trim();
  if (phrase === '') throw new Error('domain/search: a phrase query needs a non-blank text');
  return columnFilter(columns) + ftsTerm(phrase, expandEyo);
}

/** The text with a backslash before every "\", "%" and "_", for LIKE ... ESCAPE '\'. */
export function escapeLike(text: string): string {
  return text.replace(/[\\%_]/g, '\\$&');
}

export interface SqlClause {
  /** The SQL text; empty when there is no condition. */
  readonly sql: string;
  readonly params: SqlValue[];
}

/**
 * Every word must occur in some column, in one of its case and е/ё forms:
 * "(c1 LIKE ? ESCAPE '\' OR c1 LIKE ? ESCAPE '\' OR c2 ...) AND (...)". Empty for no words.
 */
export function likeClause(words: readonly string[], columns: readonly string[], expandEyo = true): SqlClause {
  if (words.length === 0) return { sql: '', params: [] };
  checkColumns(columns);
  const params: SqlValue[] = [];
  const perWord = words.map((word) => {
    const variants = expandWord(searchableText(word), expandEyo);
    const tests: string[] = [];
    for (const column of columns) {
      for (const variant of variants) {
        tests.push(`${column} LIKE ? ESCAPE '\\'`);
        params.push(`%${escapeLike(variant)}%`);
      }
    }
    return `(${tests.join(' OR ')})`;
  });
  return { sql: perWord.join(' AND '), params };
}

/**
 * True when every word of the trimmed query, in one of its е/ё forms, occurs in one of the texts,
 * ignoring case. A blank query matches everything.
 */
export function matchesAllWords(texts: readonly (string | null | undefined)[], query: string, expandEyo = true): boolean {
  const words = wordsOf(query);
  if (words.length === 0) return true;
  const haystacks = texts.filter((text): text is string => typeof text === 'string').map((text) => text.toLowerCase());
  return words.every((word) => {
    const variants = expandEyo ? yoVariants(word) : [word];
    return variants.some((variant) => {
      const needle = variant.toLowerCase();
      return haystacks.some((text) => text.includes(needle));
    });
  });
}
