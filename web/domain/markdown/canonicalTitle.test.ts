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
