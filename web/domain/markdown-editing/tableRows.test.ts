import { describe, expect, it } from 'vitest';
import { alignTableRows, isPipeTableParagraph, pipeOffsets, wideTableRow } from './tableRows';

const row = (text: string) => ({ text, wide: wideTableRow(text) });

describe('table rows', () => {
  it('finds unescaped pipes only', () => {
    expect(pipeOffsets('| a \\| b | c |')).toEqual([0, 9, 13]);
    expect(pipeOffsets('no pipes')).toEqual([]);
  });

  it.each([
    ['plain Latin and Cyrillic', '| apples | яблоки |', false],
    ['a tab', '| a\t| b |', true],
    ['a CJK character', '| 漢 | b |', true],
    ['an emoji', '| 🍎 | b |', true],
    ['a symbol from the dingbats', '| ✔ | b |', true],
    ['a combining mark', '| e\u0301 | b |', true],
    ['a Cyrillic letter outside the basic block', '| \u0500 | b |', true],
  ])('a row with %s is wide: %s', (_name, text, wide) => {
    expect(wideTableRow(text)).toBe(wide);
  });

  it('lines pipes up with the padding each row lacks', () => {
    const aligned = alignTableRows([row('| Name | Qty |'), row('| --- | --- |'), row('| apples | 12 |')]);
    expect(aligned.paddings).toEqual([
      [0, 2, 0],
      [0, 3, 0],
      [0, 0, 1],
    ]);
    expect(aligned.width).toBe(16);
  });

  it('pads a row that starts later and counts paddings already added', () => {
    expect(alignTableRows([row('a | b | c'), row('long | x | y')]).paddings).toEqual([
      [3, 0],
      [0, 0],
    ]);
  });

  it('has no finite width when a row is wide', () => {
    expect(alignTableRows([row('| a | b |'), row('| 漢 | b |')]).width).toBe(Infinity);
  });

  it('treats paragraphs of pipe lines as tables', () => {
    expect(isPipeTableParagraph(['a | b | c', '> | d'])).toBe(true);
    expect(isPipeTableParagraph(['a | b | c'])).toBe(false);
    expect(isPipeTableParagraph(['a | b | c', 'plain'])).toBe(false);
  });
});
