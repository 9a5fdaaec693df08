import { describe, expect, test } from 'vitest';
import { canonicalLinkTitle, canonicalTitleForm } from './canonicalTitle';

const emoji = '😀'; // one code point, two UTF-16 units

describe('canonicalLinkTitle', () => {
  test.each([
    { name: 'plain title', text: 'Plans', title: 'Plans' },
    { name: 'trimmed', text: '  Plans \t', title: 'Plans' },
    { name: 'brackets removed', text: '[[Plans]] for May', title: 'Plans for May' },
    { name: 'single brackets removed', text: 'a]b[c', title: 'abc' },
    { name: 'white-space runs collapse', text: 'Plans   for\t\tMay', title: 'Plans for May' },
    { name: 'blanks left by brackets collapse', text: '  [ Plans ]  for  ', title: 'Plans for' },
    { name: 'no-break space is white space', text: 'a\u00a0\u00a0b', title: 'a b' },
    { name: 'only the first line counts', text: 'First\nSecond', title: 'First' },
    { name: 'blank first lines skipped', text: '\n  \n\t\nTitle\nrest', title: 'Title' },
    { name: 'CRLF line ends', text: '\r\n\r\nTitle\r\nrest', title: 'Title' },
    { name: 'empty text', text: '', title: null },
    { name: 'only blank lines', text: ' \n\t\n\n', title: null },
    { name: 'line of brackets only is not blank', text: '[[]]\nNext', title: '' },
    { name: 'е and ё stay apart', text: 'Ёлка и елка', title: 'Ёлка и елка' },
    { name: 'case is kept', text: 'PLAN plan', title: 'PLAN plan' },
  ])('$name', ({ text, title }) => {
    expect(canonicalLinkTitle(text)).toBe(title);
  });

  test.each([
    { name: '150 ASCII characters', text: 'x'.repeat(150), title: 'x'.repeat(100) },
    { name: 'exactly 100 code points', text: 'y'.repeat(100), title: 'y'.repeat(100) },
    { name: 'emoji count as one code point each', text: emoji.repeat(150), title: emoji.repeat(100) },
    {
      name: 'a surrogate pair at the cut is kept whole',
      text: 'a'.repeat(99) + emoji + 'tail',
      title: 'a'.repeat(99) + emoji,
    },
    {
      name: 'a pair just past the cut is dropped whole',
      text: 'a'.repeat(100) + emoji,
      title: 'a'.repeat(100),
    },
    {
      name: 'cut after collapsing and bracket removal',
      text: '[[' + 'ab   '.repeat(40) + ']]',
      title: 'ab '.repeat(34).slice(0, 100),
    },
  ])('cut to 100 code points: $name', ({ text, title }) => {
    const result = canonicalLinkTitle(text);
    expect(result).toBe(title);
    expect([...(result ?? '')].length).toBeLessThanOrEqual(100);
  });

  test('a 150-character link and the same note title match on the first 100 code points', () => {
    const long = `${emoji}${'Заголовок '.repeat(15)}`;
    const noteBody = `${long}\nbody`;
    const link = `[[${long}]]`;
    expect(canonicalLinkTitle(link)).toBe(canonicalLinkTitle(noteBody));
    expect([...(canonicalLinkTitle(noteBody) ?? '')]).toHaveLength(100);
  });
});

describe('canonicalTitleForm', () => {
  test.each([
    { line: '', form: '' },
    { line: ' \t ', form: '' },
    { line: '[[]]', form: '' },
    { line: ' [[A]]  b ', form: 'A b' },
  ])('$line → $form', ({ line, form }) => {
    expect(canonicalTitleForm(line)).toBe(form);
  });
});

describe('canonicalTitleForm over long and mixed lines', () => {
  // The form as its definition reads: passes over the whole line.
  const byDefinition = (line: string) => [...line.trim().replace(/[[\]]/g, '').replace(/\s+/g, ' ').trim()].slice(0, 100).join('');
  const pieces = ['a', 'Ё', ' ', '\t', '\u00a0', '\u2003', '\u3000', '[', ']', '[[', ']]', emoji, '\ud83d', 'x y', '\r', '\ufeff'];
  // A fixed walk through the pieces: the same lines at every run.
  const mixed = (seed: number, length: number) => {
    let line = '';
    for (let i = 0, state = seed; line.length < length; i += 1) {
      state = (state * 1103515245 + 12345) % 2147483648;
      line += pieces[state % pieces.length];
    }
    return line;
  };

  test.each([
    ...[1, 2, 3, 4, 5, 6, 7, 8].map((seed) => ({ name: `mixed line ${seed}`, line: mixed(seed, 40 + seed * 37) })),
    { name: 'white space and brackets before the text', line: `${' ['.repeat(500)}title` },
    { name: 'a blank falls on the 100th code point', line: `${'a'.repeat(99)} b` },
    { name: 'a blank run at the end', line: `${'a'.repeat(99)}    ` },
    { name: 'a line of a megabyte of words', line: 'river [[stone]] lantern '.repeat(42_000) },
    { name: 'a megabyte of white space, then a word', line: `${' \t'.repeat(500_000)}word` },
  ])('$name: the form its definition gives', ({ line }) => {
    expect(canonicalTitleForm(line)).toBe(byDefinition(line));
  });

  test('reads a long line only as far as its first 100 code points reach', () => {
    // 100 million characters: a pass over all of them takes seconds, the form a few microseconds.
    const line = 'river stone lantern meadow '.repeat(3_700_000);
    const started = performance.now();
    for (let i = 0; i < 3; i += 1) expect(canonicalTitleForm(line)).toBe(byDefinition(line.slice(0, 200)));
    expect(performance.now() - started).toBeLessThan(5000);
  });
});
