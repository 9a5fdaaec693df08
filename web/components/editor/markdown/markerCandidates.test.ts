import { describe, expect, it } from 'vitest';
import { buildBlockModel } from './blockModel';
import { collectVisibleMarkup } from './markerCandidates';
import { markerMask } from './markerMask';
import { markdownState } from './testState';

/** The hidden text of each candidate and the classes of the inline marks, as text. */
function markup(doc: string) {
  const state = markdownState(doc);
  const { candidates, marks } = collectVisibleMarkup(state, [{ from: 0, to: doc.length }], buildBlockModel(state).tables);
  return {
    state,
    candidates,
    hidden: candidates.map((c) => c.hide.map(([from, to]) => doc.slice(from, to)).join('…')),
    marks: [...marks].sort((a, b) => a.from - b.from).map((m) => `${(m.value.spec as { class: string }).class}:${doc.slice(m.from, m.to)}`),
  };
}

describe('marker hiding candidates', () => {
  it.each([
    ['strong emphasis', 'T\na **b** c', ['**…**'], []],
    [
      'emphasis, strikethrough and inline code',
      'T\n_a_ ~~bcd~~ `e`',
      ['_…_', '~~…~~', '`…`'],
      ['kelpa-md-strike:bcd', 'kelpa-md-inline-code-bg:`e`'],
    ],
    [
      'highlight and comment with their delimiters',
      'T\n==a== %%b%%',
      ['==…==', '%%…%%'],
      [
        'kelpa-md-marker:==',
        'kelpa-md-highlight:a',
        'kelpa-md-marker:==',
        'kelpa-md-marker:%%',
        'kelpa-md-comment:b',
        'kelpa-md-marker:%%',
      ],
    ],
    ['a quote mark with its space', 'T\n> quoted', ['> '], []],
    ['a callout mark', 'T\n> [!tip] Title', ['> ', '[!tip]'], []],
    ['task text classes', 'T\n- [x] done\n- [/] doing\n- [ ] open', [], ['kelpa-md-task-done: done', 'kelpa-md-task-progress: doing']],
    ['nothing on the title line', '**T** ==h==\nbody', [], []],
    ['nothing inside a table', 'T\n| **a** | b |\n| --- | --- |', [], []],
  ])('%s', (_name, doc, hidden, marks) => {
    const result = markup(doc);
    expect(result.hidden).toEqual(hidden);
    expect(result.marks).toEqual(marks);
  });

  it('labels a callout head with nothing after its mark', () => {
    expect(markup('T\n> [!WARNING]-\n> body').candidates.map((c) => c.label)).toEqual([null, 'warning', null]);
    expect(markup('T\n> [!tip] Own title').candidates.map((c) => c.label)).toEqual([null, null]);
  });
});

describe('the marker mask', () => {
  const doc = 'T\na **b** c\n> quoted';
  const { candidates } = markup(doc);

  it.each([
    ['a caret away from both', [{ from: 1, to: 1 }], [true, true]],
    ['a caret inside the strong text shows its marks', [{ from: 6, to: 6 }], [false, true]],
    ['a caret touching the node edge counts', [{ from: 4, to: 4 }], [false, true]],
    ['a caret on the quote line shows the quote mark', [{ from: doc.length, to: doc.length }], [true, false]],
    ['a selection over both shows both', [{ from: 5, to: doc.length }], [false, false]],
  ])('%s', (_name, ranges, mask) => {
    expect(markerMask(candidates, ranges)).toEqual(mask);
  });
});
