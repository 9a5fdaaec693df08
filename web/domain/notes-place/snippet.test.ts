import { describe, expect, it } from 'vitest';
import type { SnippetPart } from '../search';
import { bodyOf, cardBodyText, plainBodyOf, trimmedBodySnippet } from './snippet';

const plain = (text: string): SnippetPart => ({ text, matched: false });
const hit = (text: string): SnippetPart => ({ text, matched: true });

describe('note body', () => {
  it.each([
    ['Title\nfirst\nsecond', 'first\nsecond'],
    ['Only a title', ''],
    ['\n', ''],
  ])('%j has the body %j', (content, body) => {
    expect(bodyOf(content)).toBe(body);
  });

  it.each([
    ['a preview with a body', 'Plan\n**milk** and bread', 'milk and bread'],
    ['a preview with only a title', 'Plan', '(empty)'],
    ['a preview not read yet: a blank line, never the empty text', null, '\u00a0'],
  ])('on a card: %s', (_name, preview, shown) => {
    expect(cardBodyText(preview === null ? null : plainBodyOf(preview), '(empty)')).toBe(shown);
  });
});

describe('snippet trimming', () => {
  it.each([
    [
      'begins with the whole title line: keeps the part after it',
      [plain('Plan'), plain(' for '), hit('mars')],
      'Plan\n for mars and more',
      [plain(' for '), hit('mars')],
    ],
    ['cut inside a part', [plain('Plan for '), hit('mars')], 'Plan\n for mars', [plain(' for '), hit('mars')]],
    ['matches only in the title: the plain body instead', [hit('Mars'), plain(' trip')], 'Mars trip\nbudget', null],
    ['from the middle of the body: kept whole', [plain('…the '), hit('mars')], 'Plan\nsee the mars', [plain('…the '), hit('mars')]],
    ['shorter than the title line: nothing left', [hit('Ma')], 'Mars trip\nbudget', null],
    ['no parts', [], 'Plan\nbody', null],
  ] as const)('%s', (_name, parts, content, expected) => {
    expect(trimmedBodySnippet(parts, content)).toEqual(expected);
  });
});
