import { describe, expect, it } from 'vitest';
import { likeSnippet, splitMarkedSnippet, type SnippetPart } from './snippets';

const hit = (text: string): SnippetPart => ({ text, matched: true });
const plain = (text: string): SnippetPart => ({ text, matched: false });

describe('splitMarkedSnippet', () => {
  it.each([
    ['empty', '', []],
    ['null', null, []],
    ['no hit', 'plain text…', [plain('plain text…')]],
    ['hit at the start', '\u0001Hello\u0002 world', [hit('Hello'), plain(' world')]],
    ['hit at the end', '…say \u0001hello\u0002', [plain('…say '), hit('hello')]],
    ['several hits', '\u0001a\u0002 b \u0001c\u0002 d \u0001e\u0002', [hit('a'), plain(' b '), hit('c'), plain(' d '), hit('e')]],
    ['adjacent hits', '\u0001ab\u0002\u0001cd\u0002', [hit('ab'), hit('cd')]],
    ['multi-byte text', '…ёж 😀 \u0001Ёлка\u0002 𝄞…', [plain('…ёж 😀 '), hit('Ёлка'), plain(' 𝄞…')]],
    ['unterminated hit', 'x \u0001yz', [plain('x '), hit('yz')]],
  ] as const)('%s', (_label, text, expected) => {
    expect(splitMarkedSnippet(text)).toEqual(expected);
  });
});

describe('likeSnippet', () => {
  it('keeps 30 characters before the first hit and 60 after it', () => {
    const text = `${'a'.repeat(50)}XY${'b'.repeat(100)}`;
    expect(likeSnippet(text, 'xy')).toEqual([plain('a'.repeat(30)), hit('XY'), plain('b'.repeat(60))]);
  });

  it.each([
    ['hit at the start', 'ДА, конечно нет', 'да', [hit('ДА'), plain(', конечно нет')]],
    ['hit at the end', 'нет и всё', 'ё', [plain('нет и вс'), hit('ё')]],
    ['several hits, each case kept', 'cat and CAT, Cat', 'cat', [hit('cat'), plain(' and '), hit('CAT'), plain(', '), hit('Cat')]],
    ['Cyrillic capitals', 'Мой ЁЖИК', 'ёж', [plain('Мой '), hit('ЁЖ'), plain('ИК')]],
    // Lower-casing "İ" gives two units; the positions are still those of the text itself.
    ['letters whose lower case is longer', 'İİİ ab', 'AB', [plain('İİİ '), hit('ab')]],
    ['pattern characters taken literally', 'a+b (c) d.e', '(c', [plain('a+b '), hit('(c'), plain(') d.e')]],
    ['percent and underscore literally', '50% off_now', '%', [plain('50'), hit('%'), plain(' off_now')]],
    ['no hit', 'nothing here', 'zz', []],
    ['empty word', 'text', '', []],
  ] as const)('%s', (_label, text, word, expected) => {
    expect(likeSnippet(text, word)).toEqual(expected);
  });

  it('does not mark an occurrence that the window cuts', () => {
    const text = `ab${'-'.repeat(59)}ab`;
    expect(likeSnippet(text, 'ab')).toEqual([hit('ab'), plain(`${'-'.repeat(59)}a`)]);
  });

  it('never cuts a character of two string units in half', () => {
    // The hit "ab" starts at unit 41: 30 before lands inside an emoji, and so does 60 after its end.
    const text = `${'😀'.repeat(20)}xaby${'😀'.repeat(40)}`;
    const parts = likeSnippet(text, 'ab');
    const joined = parts.map((part) => part.text).join('');
    expect(text.includes(joined)).toBe(true);
    expect(joined).toBe(`${'😀'.repeat(14)}xaby${'😀'.repeat(29)}`);
    expect(parts.filter((part) => part.matched)).toEqual([hit('ab')]);
  });
});
