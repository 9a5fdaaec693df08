import { describe, expect, it } from 'vitest';
import {
  caseVariants,
  escapeLike,
  expandWord,
  ftsMatchQuery,
  ftsPhraseQuery,
  likeClause,
  matchesAllWords,
  MAX_SEARCH_WORDS,
  searchableText,
  splitSearchWords,
  yoVariants,
} from './text';

describe('yoVariants', () => {
  it.each([
    ['ёлка', ['ёлка', 'елка']],
    ['Ёж', ['Ёж', 'Еж']],
    ['ЕЛЬ', ['ЕЛЬ', 'ЁЛЬ']],
    ['tree', ['tree']],
    ['', ['']],
  ])('%s', (word, expected) => {
    expect(yoVariants(word)).toEqual(expected);
  });

  it('gives every combination of kept and swapped letters, the word itself first', () => {
    const forms = yoVariants('берёзе');
    expect(forms[0]).toBe('берёзе');
    expect(new Set(forms)).toEqual(new Set(['берёзе', 'березе', 'берёзё', 'березё', 'бёрёзе', 'бёрезе', 'бёрёзё', 'бёрезё']));
  });

  it('expands up to eight letters and leaves a word with more alone', () => {
    expect(new Set(yoVariants('еЕеЕеЕеЕ')).size).toBe(256);
    expect(yoVariants('еЕеЕеЕеЕе')).toEqual(['еЕеЕеЕеЕе']);
  });
});

describe('caseVariants', () => {
  it.each([
    ['a', ['a', 'A']],
    ['A', ['A', 'a']],
    ['ab', ['ab', 'aB', 'Ab', 'AB']],
    ['Ёж', ['Ёж', 'ЁЖ', 'ёж', 'ёЖ']],
    ['1%', ['1%']],
    // Case forms that are not one code point are left out: "ß" upper-cases to "SS", "İ" lower-cases to "i̇".
    ['ß', ['ß']],
    ['İ', ['İ']],
    ['😀a', ['😀a', '😀A']],
    ['abc', ['abc']],
    ['ДаНет', ['ДаНет']],
  ])('%s', (word, expected) => {
    expect(caseVariants(word)).toEqual(expected);
  });
});

describe('expandWord', () => {
  it('takes the case variants, then the е/ё forms of each, without duplicates', () => {
    expect(expandWord('ёж')).toEqual(['ёж', 'еж', 'ёЖ', 'еЖ', 'Ёж', 'Еж', 'ЁЖ', 'ЕЖ']);
    expect(expandWord('ёж', false)).toEqual(['ёж', 'ёЖ', 'Ёж', 'ЁЖ']);
    expect(expandWord('ёлка')).toEqual(['ёлка', 'елка']);
  });
});

describe('splitSearchWords', () => {
  it.each([
    ['  да   нет \t ёлка ', ['нет', 'ёлка'], ['да']],
    ['', [], []],
    [' \n\t ', [], []],
    ['a bc def', ['def'], ['a', 'bc']],
    // Code points, not string units: two emoji are a short word, three a long one.
    ['😀😀 😀😀😀', ['😀😀😀'], ['😀😀']],
    ['ab\u00a0cde', ['cde'], ['ab']],
    // NUL separates words; a text of NULs has none.
    ['hel\u0000lo\u0000', ['hel'], ['lo']],
    ['\u0000 \u0000', [], []],
  ])('%j', (text, matchWords, likeWords) => {
    expect(splitSearchWords(text)).toEqual({ matchWords, likeWords });
  });

  it(`keeps the first ${MAX_SEARCH_WORDS} words of a long text`, () => {
    const words = Array.from({ length: 1200 }, (_, i) => (i % 2 === 0 ? `w${i}xx` : 'ab'));
    const { matchWords, likeWords } = splitSearchWords(words.join(' '));
    expect([...matchWords, ...likeWords].length).toBe(MAX_SEARCH_WORDS);
    expect(matchWords).toEqual(words.slice(0, MAX_SEARCH_WORDS).filter((word) => word !== 'ab'));
    expect(ftsMatchQuery(words.join(' '), ['body']).split(' AND ')).toHaveLength(MAX_SEARCH_WORDS);
  });
});

describe('ftsMatchQuery and ftsPhraseQuery', () => {
  it.each([
    [ftsMatchQuery('ёлка', ['title', 'body']), '{title body} : ("ёлка" OR "елка")'],
    [ftsMatchQuery('ёлка', ['title', 'body'], false), '{title body} : "ёлка"'],
    [ftsMatchQuery(' tree   house ', ['title']), '{title} : ("tree" AND "house")'],
    [ftsMatchQuery('say "hi"', ['body']), '{body} : ("say" AND """hi""")'],
    // Operators, column filters, prefixes and brackets stay inside strings: nothing is FTS syntax.
    [
      ftsMatchQuery('NEAR(a OR title:x hel* -b ^c {d}', ['body']),
      '{body} : ("NEAR(a" AND "OR" AND "title:x" AND "hel*" AND "-b" AND "^c" AND "{d}")',
    ],
    [ftsPhraseQuery('  to do list ', ['title', 'body']), '{title body} : "to do list"'],
    [ftsPhraseQuery('ёлка Ель', ['title']), '{title} : ("ёлка Ель" OR "ёлка Ёль" OR "елка Ель" OR "елка Ёль")'],
    [ftsPhraseQuery('"quoted" text', ['title']), '{title} : """quoted"" text"'],
    [ftsMatchQuery('a\u0000bcd', ['body']), '{body} : ("a" AND "bcd")'],
    [ftsPhraseQuery('to\u0000do\u0000', ['body']), '{body} : "to do"'],
  ])('%s', (query, expected) => {
    expect(query).toBe(expected);
  });

  it('refuses a blank text and a column that is not a name', () => {
    expect(() => ftsMatchQuery('  ', ['body'])).toThrow(/^domain\/search: /);
    expect(() => ftsPhraseQuery('', ['body'])).toThrow(/^domain\/search: /);
    expect(() => ftsMatchQuery('abc', ['body} : x OR {title'])).toThrow(/^domain\/search: invalid search column/);
  });
});

describe('searchableText', () => {
  it('turns NUL characters into blanks and leaves the rest', () => {
    expect(searchableText('a\u0000b\u0000\u0000c ё😀')).toBe('a b  c ё😀');
    expect(likeClause(['x\u0000'], ['body'], false).params).toEqual(['%x %', '%X %']);
  });
});

describe('escapeLike', () => {
  it.each([
    ['50%', '50\\%'],
    ['snake_case', 'snake\\_case'],
    ['C:\\dir', 'C:\\\\dir'],
    ['%_\\', '\\%\\_\\\\'],
    ['plain ёж', 'plain ёж'],
  ])('%s', (text, expected) => {
    expect(escapeLike(text)).toBe(expected);
  });
});

describe('likeClause', () => {
  it('is empty for no words', () => {
    expect(likeClause([], ['n.title'])).toEqual({ sql: '', params: [] });
  });

  it('tests every column with every variant of a word (columns outer) and requires every word', () => {
    const clause = likeClause(['%', 'да'], ['n.title', 'n.body']);
    const like = (column: string) => `${column} LIKE ? ESCAPE '\\'`;
    expect(clause.sql).toBe(
      `(${like('n.title')} OR ${like('n.body')}) AND ` +
        `(${[...Array(4)].map(() => like('n.title')).join(' OR ')} OR ${[...Array(4)].map(() => like('n.body')).join(' OR ')})`,
    );
    expect(clause.params).toEqual(['%\\%%', '%\\%%', '%да%', '%дА%', '%Да%', '%ДА%', '%да%', '%дА%', '%Да%', '%ДА%']);
  });

  it('covers the е/ё forms of each case form unless told not to', () => {
    expect(likeClause(['ё'], ['body']).params).toEqual(['%ё%', '%е%', '%Ё%', '%Е%']);
    expect(likeClause(['ё'], ['body'], false).params).toEqual(['%ё%', '%Ё%']);
  });
});

describe('matchesAllWords', () => {
  it.each([
    [['Ёлка на опушке'], 'елка', true],
    [['наша елка'], 'ЁЛКА', true],
    [['Hello', null], 'hello wor', false],
    [['Hello', 'World'], 'hello wor', true],
    [['anything'], '   ', true],
    [[], 'x', false],
    [['50% off'], '50%', true],
    [['ёлка'], 'елка', true],
  ] as const)('%j with %j', (texts, query, expected) => {
    expect(matchesAllWords(texts, query)).toBe(expected);
  });

  it('compares е and ё strictly when told not to expand', () => {
    expect(matchesAllWords(['ёлка'], 'елка', false)).toBe(false);
  });
});
