// The heights a link pane's rows are placed by change only when a drawn row is not of the height it
// was placed by: thousands of rows of one line drawn one after another place nothing again.

import { describe, expect, it } from 'vitest';
import { RowHeights } from './rowHeights';

/** Each drawn row as [index, height], and whether the rows' places changed with it. */
type Step = readonly [index: number, height: number, changed: boolean];

describe('the row heights of a link pane', () => {
  it.each<[string, number, readonly Step[], number]>([
    ['rows of one line, of the height taken', 35, Array.from({ length: 2000 }, (_, i) => [i, 35, false] as const), 35],
    [
      'a fraction of a pixel off',
      35,
      [
        [0, 34.8, false],
        [1, 35.3, false],
        [2, 35, false],
      ],
      35,
    ],
    [
      'a title that wraps, and a renamed link with its button',
      35,
      [
        [0, 35, false],
        [1, 56, true],
        [2, 35, false],
        [3, 64, true],
      ],
      35,
    ],
    [
      'a row that wraps once the panel is narrower, then not again',
      35,
      [
        [4, 35, false],
        [4, 56, true],
        [4, 35, true],
      ],
      35,
    ],
    [
      'rows of another height than the one taken: it is learnt from the first',
      39,
      [
        [0, 35, true],
        [1, 35, false],
        [2, 35, false],
      ],
      35,
    ],
    [
      'a first row that wraps: the height most rows have is learnt',
      35,
      [
        [0, 56, true],
        [1, 35, true],
        [2, 35, true],
        [3, 35, false],
      ],
      35,
    ],
    ['nothing drawn yet', 35, [], 35],
    ['a row measured at nothing', 35, [[0, 0, false]], 35],
  ])('%s', (_name, estimate, steps, typical) => {
    const heights = new RowHeights(estimate);
    for (const [index, height, changed] of steps) expect([index, heights.measured(index, height)]).toEqual([index, changed]);
    expect(heights.typicalHeight()).toBe(typical);
  });

  it('places a row of its own height by it, the others by the typical one', () => {
    const heights = new RowHeights(35);
    for (let i = 0; i < 10; i += 1) heights.measured(i, i === 3 ? 56 : 35);
    expect(Array.from({ length: 12 }, (_, i) => heights.heightOf(i) ?? heights.typicalHeight())).toEqual([
      35, 35, 35, 56, 35, 35, 35, 35, 35, 35, 35, 35,
    ]);
  });
});
