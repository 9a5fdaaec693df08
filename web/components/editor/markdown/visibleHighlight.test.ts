// @vitest-environment jsdom
import { syntaxTree } from '@codemirror/language';
import { EditorView } from '@codemirror/view';
import { highlightTree } from '@lezer/highlight';
import { afterEach, describe, expect, it } from 'vitest';
import { markdownHighlighter } from './highlightClasses';
import { markdownState } from './testState';
import { highlightRange, visibleHighlighting } from './visibleHighlight';

// Every kind of block and inline the notes' markdown has, nested where it nests.
const BLOCKS = [
  '# Heading with **strong** and [[Wiki link]]',
  'A paragraph with *emphasis*, `code`, ~~struck~~, ==marked==, a [link](https://example.com "t") and https://bare.example.com.',
  '- item one\n- item **two**\n  - nested [[Link|alias]]\n  - [ ] open task\n  - [x] done task',
  '1. first\n2. second with `code`\n\n   continued paragraph',
  '> quoted *text*\n> > nested quote',
  '> [!tip] A callout\n> with a body',
  '```js\nconst x = 1; // not highlighted inside\n```',
  '| a | **b** |\n|---|---|\n| 1 | [[T]] |',
  '<div>html block</div>',
  'Text with <!-- a comment --> and \\*escaped\\* stars, H~2~O and x^2^ :smile:',
  '---',
  '## Second heading\nSetext-like line\n===',
  '    indented code block',
];

function documentOf(repeats: number): string {
  const parts = ['Title line'];
  for (let i = 0; i < repeats; i++) parts.push(...BLOCKS.map((block) => block.replace('item', `item ${i}`)));
  return parts.join('\n\n');
}

type Span = [number, number, string];

function packageSpans(doc: string, from: number, to: number): Span[] {
  const spans: Span[] = [];
  highlightTree(syntaxTree(markdownState(doc)), markdownHighlighter, (a, b, c) => spans.push([a, b, c]), from, to);
  return spans;
}

function ownSpans(doc: string, from: number, to: number): Span[] {
  const spans: Span[] = [];
  highlightRange(syntaxTree(markdownState(doc)), markdownHighlighter, from, to, (a, b, c) => spans.push([a, b, c]));
  return spans;
}

describe('highlightRange', () => {
  const doc = documentOf(40);
  const length = doc.length;
  // Ranges at the start, the end, the middle, inside blocks and across many, empty and whole.
  const ranges: [number, number][] = [
    [0, length],
    [0, 500],
    [length - 700, length],
    [Math.floor(length / 2), Math.floor(length / 2) + 900],
    [Math.floor(length / 3) + 7, Math.floor(length / 3) + 8],
    [1234, 1234],
  ];
  for (let k = 0; k < 40; k++) {
    const from = Math.floor((((k * 7919) % 997) / 997) * length);
    ranges.push([from, Math.min(length, from + 37 + ((k * 131) % 1500))]);
  }

  it.each(ranges)('gives the spans the package gives for %i–%i', (from, to) => {
    const expected = packageSpans(doc, from, to);
    expect(ownSpans(doc, from, to)).toEqual(expected);
  });

  it('finds spans in every kind of block', () => {
    const classes = new Set(ownSpans(doc, 0, length).map(([, , c]) => c));
    for (const cls of [
      'kelpa-md-heading1',
      'kelpa-md-strong',
      'kelpa-md-em',
      'kelpa-md-code',
      'kelpa-md-link',
      'kelpa-md-quote',
      'kelpa-md-task',
      'kelpa-md-hr',
      'kelpa-md-comment',
    ]) {
      expect(
        [...classes].some((c) => c.split(' ').includes(cls)),
        cls,
      ).toBe(true);
    }
  });

  it('highlights a note that is one long list, starting in its middle', () => {
    const list = ['Title', '', ...Array.from({ length: 2000 }, (_, i) => `- item ${i} with **bold** and [[Link ${i}]]`)].join('\n');
    const from = Math.floor(list.length * 0.8);
    expect(ownSpans(list, from, from + 400)).toEqual(packageSpans(list, from, from + 400));
  });
});

describe('visibleHighlighting', () => {
  let view: EditorView | null = null;
  afterEach(() => {
    view?.destroy();
    view = null;
  });

  it('marks the visible text and follows an edit', () => {
    const state = markdownState('Title\n\nSome **strong** words', { extensions: [visibleHighlighting(markdownHighlighter)] });
    view = new EditorView({ state, parent: document.body });
    const marked = (cls: string) => [...view!.contentDOM.querySelectorAll(`.${cls}`)].map((e) => e.textContent).join('');
    expect(marked('kelpa-md-strong')).toBe('**strong**');
    view.dispatch({ changes: { from: view.state.doc.length, insert: '\n\n# A heading' } });
    expect(marked('kelpa-md-heading1')).toBe('# A heading');
  });
});
