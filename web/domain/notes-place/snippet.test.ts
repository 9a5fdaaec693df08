import { describe, expect, it } from 'vitest';
import { plainText } from '../markdown';
import { SNIPPET_ELLIPSIS, type SnippetPart } from '../search';
import { bodyOf, cardBodyText, cardSnippet, plainBodyOf, trimmedBodySnippet } from './snippet';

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

describe('snippet on a card', () => {
  const NOTE = 'Plan\n## Section **bold** ==marked== [[Альфа]]\n- [ ] task item\n- list item\n- [x] done *too*';
  const PLAIN_BODY = plainText(bodyOf(NOTE));
  const shown = (parts: readonly SnippetPart[] | null) => parts?.map((p) => (p.matched ? `<${p.text}>` : p.text)).join('') ?? null;

  /** The snippet the full-text index gives for the window [from, to) of `text` with the hit [hit, hit + length). */
  function ftsSnippet(text: string, from: number, to: number, hit: number, length: number): SnippetPart[] {
    const parts: SnippetPart[] = [];
    const lead = (from > 0 ? SNIPPET_ELLIPSIS : '') + text.slice(from, hit);
    if (lead !== '') parts.push(plain(lead));
    parts.push(hit_(text.slice(hit, hit + length)));
    const tail = text.slice(hit + length, to) + (to < text.length ? SNIPPET_ELLIPSIS : '');
    if (tail !== '') parts.push(plain(tail));
    return parts;
  }
  const hit_ = hit;

  // A window from the start of one text of the note to the end of another.
  const between = (start: string, end: string): [number, number] => [NOTE.indexOf(start), NOTE.indexOf(end) + end.length];
  it.each([
    ['a window through bold, highlight and a wiki link', 'marked', between('old**', '[[Аль'), '…old <marked> Аль…'],
    ['a window from inside a task box, the next line a bullet', 'task item', between(' ] task', '- list'), '…☐ <task item>\n• list…'],
    ['a window from the start: no blank line under the title', 'Section', between('Plan', '==ma'), '<Section> bold ma…'],
    ['a window over a done task with emphasis', 'done', between('x] done', 'too*'), '…☑ <done> too'],
  ] as const)('%s', (_name, word, [from, to], expected) => {
    const at = NOTE.indexOf(word);
    expect(shown(cardSnippet(ftsSnippet(NOTE, from, to, at, word.length), NOTE))).toBe(expected);
  });

  // Every window the index could cut around a hit: the card shows a piece of the plain body with
  // the hit on its own characters, whichever marks the edges went through.
  const hits = ['marked', 'task item', 'Альфа', 'done'];
  const windows = hits.flatMap((word) => {
    const at = NOTE.indexOf(word);
    const out: [string, number, number][] = [];
    for (let from = NOTE.indexOf('\n') + 1; from <= at; from += 1)
      for (let to = at + word.length; to <= NOTE.length; to += 3) out.push([word, from, to]);
    return out;
  });
  it('strips every cut window as the plain body, the hit kept', () => {
    const wrong: string[] = [];
    for (const [word, from, to] of windows) {
      const parts = cardSnippet(ftsSnippet(NOTE, from, to, NOTE.indexOf(word), word.length), NOTE);
      const text = (parts ?? []).map((p) => p.text).join('');
      const inner = text.replace(/^…/, '').replace(/…$/, '');
      const ok =
        parts !== null &&
        parts
          .filter((p) => p.matched)
          .map((p) => p.text)
          .join('') === word &&
        PLAIN_BODY.includes(inner) &&
        inner === inner.trim();
      if (!ok) wrong.push(`${from}-${to}: ${shown(parts)}`);
    }
    expect(wrong).toEqual([]);
  });

  // A window beyond the start of the note that the card holds: stripped on its own.
  it('strips a window from beyond the held text on its own, the cut words and marks gone', () => {
    const wrong: string[] = [];
    for (const [word, from, to] of windows) {
      const parts = cardSnippet(ftsSnippet(NOTE, from, to, NOTE.indexOf(word), word.length), 'Plan\nother text');
      const text = (parts ?? []).map((p) => p.text).join('');
      const ok =
        parts !== null &&
        parts
          .filter((p) => p.matched)
          .map((p) => p.text)
          .join('') === word &&
        !/[*=#[\]]/.test(text);
      if (!ok) wrong.push(`${from}-${to}: ${shown(parts)}`);
    }
    expect(wrong).toEqual([]);
  });

  it.each([
    ['a match only in the title line', [hit('Plan'), plain('\n## Sec…')], null],
    ['a LIKE snippet from the middle of the body', [plain('ion **bold** ==ma'), hit('rked'), plain('== [[Аль')], 'ion bold ma<rked> Аль'],
  ] as const)('%s', (_name, parts, expected) => {
    expect(shown(cardSnippet(parts, NOTE))).toBe(expected);
  });
});
