import type { Tree } from '@lezer/common';
import { parser } from '@lezer/markdown';
import { describe, expect, test } from 'vitest';
import { calloutKindOf } from './callouts';
import { codeRangesOf, parseLinkScanTree } from './codeRanges';
import {
  dialectBaseExtensions,
  markdownDialectExtensions,
  nextTaskMarker,
  taskStateOf,
  titleLineBlock,
  type TitleLineRange,
} from './dialect';

/** Texts of the nodes called `name`, in document order. */
function slices(text: string, name: string, tree: Tree = parseLinkScanTree(text)): string[] {
  const found: string[] = [];
  tree.iterate({
    enter(node) {
      if (node.name === name) found.push(text.slice(node.from, node.to));
    },
  });
  return found;
}

/** Children names of each node called `name`. */
function childrenOf(text: string, name: string): string[][] {
  const result: string[][] = [];
  parseLinkScanTree(text).iterate({
    enter(node) {
      if (node.name !== name) return;
      const names: string[] = [];
      for (let child = node.node.firstChild; child; child = child.nextSibling) names.push(child.name);
      result.push(names);
    },
  });
  return result;
}

describe('highlight and inline comment', () => {
  test.each([
    { name: 'simple highlight', text: 'T\n==a==', highlights: ['==a=='] },
    { name: 'words inside', text: 'T\nsome ==marked text== here', highlights: ['==marked text=='] },
    { name: 'two on one line', text: 'T\n==a== and ==b==', highlights: ['==a==', '==b=='] },
    { name: 'two pairs surrounded by spaces', text: 'T\na == b == c', highlights: [] },
    { name: 'white space on the inner side', text: 'T\n== a ==', highlights: [] },
    { name: 'opened and closed on different lines', text: 'T\n==a\nb==', highlights: [] },
    { name: 'a lone pair', text: 'T\nx ==a', highlights: [] },
    { name: 'empty pair of pairs', text: 'T\n====', highlights: [] },
    { name: 'escaped opener', text: 'T\n\\==a==', highlights: [] },
    { name: 'inside inline code', text: 'T\n`==a==`', highlights: [] },
    { name: 'inside a fenced block', text: 'T\n```\n==a==\n```', highlights: [] },
    { name: 'inside strong emphasis', text: 'T\n**==a==**', highlights: ['==a=='] },
    { name: 'next to punctuation', text: 'T\n(==a==).', highlights: ['==a=='] },
    { name: 'on the title line', text: '==Title==\nbody', highlights: ['==Title=='] },
    { name: 'in a later line of a paragraph', text: 'T\n\nfirst\nthen ==b== end', highlights: ['==b=='] },
  ])('$name', ({ text, highlights }) => {
    expect(slices(text, 'Highlight')).toEqual(highlights);
  });

  test('a highlight has its two marks', () => {
    const text = 'T\nx ==mark== y';
    expect(slices(text, 'HighlightMark')).toEqual(['==', '==']);
    expect(childrenOf(text, 'Highlight')).toEqual([['HighlightMark', 'HighlightMark']]);
  });

  test.each([
    { name: 'simple comment', text: 'T\n%%secret%% text', comments: ['%%secret%%'] },
    { name: 'white space on the inner side', text: 'T\n%% a %%', comments: [] },
    { name: 'different lines', text: 'T\n%%a\nb%%', comments: [] },
    { name: 'inside inline code', text: 'T\n`%%a%%`', comments: [] },
    { name: 'next to a highlight', text: 'T\n==a== %%b%%', comments: ['%%b%%'] },
  ])('comment: $name', ({ text, comments }) => {
    expect(slices(text, 'InlineComment')).toEqual(comments);
    expect(slices(text, 'CommentMark')).toHaveLength(comments.length * 2);
  });
});

describe('callouts', () => {
  test.each([
    { name: 'capital type word and a trailing -', text: 'T\n> [!WARNING]- careful', marks: ['[!WARNING]-'], kinds: ['warning'] },
    { name: 'trailing +', text: 'T\n> [!tip]+ x', marks: ['[!tip]+'], kinds: ['tip'] },
    { name: 'alias', text: 'T\n> [!summary] x', marks: ['[!summary]'], kinds: ['abstract'] },
    { name: 'unknown word means note', text: 'T\n> [!whatever] x', marks: ['[!whatever]'], kinds: ['note'] },
    { name: 'no blank after the quote mark', text: 'T\n>[!info]x', marks: ['[!info]'], kinds: ['info'] },
    { name: 'head alone on its line', text: 'T\n> [!bug]\n> body', marks: ['[!bug]'], kinds: ['bug'] },
    { name: 'nested quote is a plain quote', text: 'T\n> > [!note] x', marks: [], kinds: [] },
    { name: 'quote inside a list is a plain quote', text: 'T\n- > [!note] x', marks: [], kinds: [] },
    { name: 'outside a quote', text: 'T\n[!note] x', marks: [], kinds: [] },
    { name: 'escaped head', text: 'T\n> \\[!note] x', marks: [], kinds: [] },
    { name: 'type word with a digit', text: 'T\n> [!note1] x', marks: [], kinds: [] },
    { name: 'type word with a blank', text: 'T\n> [!no te] x', marks: [], kinds: [] },
    { name: 'head not at the paragraph start', text: 'T\n> text [!note]', marks: [], kinds: [] },
    {
      name: 'several callouts in one quote',
      text: 'T\n> lead\n> [!info] a\n> b\n> [!danger] c',
      marks: ['[!info]', '[!danger]'],
      kinds: ['info', 'danger'],
    },
  ])('$name', ({ text, marks, kinds }) => {
    const found = slices(text, 'CalloutMark');
    expect(found).toEqual(marks);
    expect(found.map(calloutKindOf)).toEqual(kinds);
  });

  test('the callout paragraph starts with its mark and runs to the next head', () => {
    const text = 'T\n> lead\n> [!info] a **b**\n> more\n> [!bug] c';
    expect(slices(text, 'Paragraph')).toEqual(['T', 'lead', '[!info] a **b**\n> more', '[!bug] c']);
    const paragraphs = childrenOf(text, 'Paragraph');
    expect(paragraphs[2]).toEqual(['CalloutMark', 'StrongEmphasis', 'QuoteMark']);
    expect(paragraphs[3]).toEqual(['CalloutMark']);
  });

  test.each([
    { head: '[!WARNING]-', kind: 'warning' },
    { head: '[!Tldr]', kind: 'abstract' },
    { head: '[!hint]', kind: 'tip' },
    { head: '[!important]', kind: 'tip' },
    { head: '[!done]+', kind: 'success' },
    { head: '[!FAQ]', kind: 'question' },
    { head: '[!attention]', kind: 'warning' },
    { head: '[!missing]', kind: 'failure' },
    { head: '[!error]', kind: 'danger' },
    { head: '[!cite]', kind: 'quote' },
    { head: '[!example]', kind: 'example' },
    { head: '[!todo]', kind: 'todo' },
    { head: '[!unknown]', kind: 'note' },
    { head: 'no head', kind: 'note' },
  ])('calloutKindOf($head) is $kind', ({ head, kind }) => {
    expect(calloutKindOf(head)).toBe(kind);
  });
});

describe('task list', () => {
  test.each([
    { name: 'in progress', text: 'T\n- [/] doing', markers: ['[/]'] },
    { name: 'open and done in both cases', text: 'T\n- [ ] a\n- [x] b\n- [X] c', markers: ['[ ]', '[x]', '[X]'] },
    { name: 'tab after the marker', text: 'T\n- [ ]\ttab', markers: ['[ ]'] },
    { name: 'ordered list', text: 'T\n1. [/] step', markers: ['[/]'] },
    { name: 'list inside a quote', text: 'T\n> - [/] quoted', markers: ['[/]'] },
    { name: 'no blank after the marker', text: 'T\n- [ ]x', markers: [] },
    { name: 'marker at the line end', text: 'T\n- [ ]', markers: [] },
    { name: 'other state character', text: 'T\n- [-] no', markers: [] },
    { name: 'not in a list', text: 'T\n[ ] plain', markers: [] },
    { name: 'escaped marker', text: 'T\n- \\[ ] plain', markers: [] },
  ])('$name', ({ text, markers }) => {
    expect(slices(text, 'TaskMarker')).toEqual(markers);
    expect(slices(text, 'Task')).toHaveLength(markers.length);
  });

  test('the task holds the inline content after its marker', () => {
    expect(childrenOf('T\n- [/] **now** [[Plan]]', 'Task')).toEqual([['TaskMarker', 'StrongEmphasis', 'WikiLink']]);
  });

  test.each([
    { marker: '[ ]', state: 'open', next: '[/]' },
    { marker: '[/]', state: 'inProgress', next: '[x]' },
    { marker: '[x]', state: 'done', next: '[ ]' },
    { marker: '[X]', state: 'done', next: '[ ]' },
    { marker: '[-]', state: null, next: '[ ]' },
  ])('marker $marker is $state and toggles to $next', ({ marker, state, next }) => {
    expect(taskStateOf(marker)).toBe(state);
    expect(nextTaskMarker(marker)).toBe(next);
  });
});

describe('title line', () => {
  test.each([
    { name: 'paragraph ends at the title line', text: 'Title\ncontinues', node: 'Paragraph', found: ['Title', 'continues'] },
    { name: 'no table starts on the title line', text: '| a | b |\n|---|---|\n| 1 | 2 |', node: 'Table', found: [] },
    { name: 'a table from line 2 is a table', text: 'x\n| a | b |\n|---|---|', node: 'Table', found: ['| a | b |\n|---|---|'] },
    { name: 'quote keeps going, paragraph ends', text: '> quote title\n> second', node: 'Paragraph', found: ['quote title', 'second'] },
    { name: 'lazy line does not join the title', text: '> quote title\nlazy', node: 'Paragraph', found: ['quote title', 'lazy'] },
    { name: 'indented line 2 is code', text: 'Title\n    indented', node: 'CodeBlock', found: ['indented'] },
    { name: 'heading on the title line', text: '# Head\nbody', node: 'ATXHeading1', found: ['# Head'] },
    { name: 'link reference does not swallow line 2', text: '[a]: /url\n"title"', node: 'Paragraph', found: ['"title"'] },
    { name: 'blank title line', text: '\nfirst\nsecond', node: 'Paragraph', found: ['first\nsecond'] },
  ])('$name', ({ text, node, found }) => {
    expect(slices(text, node)).toEqual(found);
  });

  test('the block parser follows the title line it is given', () => {
    let range: TitleLineRange | null = null;
    const configured = parser.configure([dialectBaseExtensions, markdownDialectExtensions, titleLineBlock(() => range)]);
    const text = 'Title\nmore\nand more';
    expect(slices(text, 'Paragraph', configured.parse(text))).toEqual([text]);
    range = { from: 0, to: 5 };
    expect(slices(text, 'Paragraph', configured.parse(text))).toEqual(['Title', 'more\nand more']);
  });
});

describe('base dialect', () => {
  test.each([
    { name: 'strikethrough', text: 'T\n~~gone~~', node: 'Strikethrough', found: ['~~gone~~'] },
    { name: 'subscript', text: 'T\nH~2~O', node: 'Subscript', found: ['~2~'] },
    { name: 'superscript', text: 'T\nx^2^', node: 'Superscript', found: ['^2^'] },
    { name: 'emoji shortcode', text: 'T\nhi :smile_2: there', node: 'Emoji', found: [':smile_2:'] },
    { name: 'bare web address', text: 'T\nsee https://example.com/a now', node: 'URL', found: ['https://example.com/a'] },
    { name: 'no setext heading', text: 'T\n\nfoo\n===', node: 'SetextHeading1', found: [] },
    { name: 'setext underline stays paragraph text', text: 'T\n\nfoo\n---x', node: 'Paragraph', found: ['T', 'foo\n---x'] },
  ])('$name', ({ text, node, found }) => {
    expect(slices(text, node)).toEqual(found);
  });
});

describe('wiki links', () => {
  test('a paragraph of wiki links holds one element per link, each title parsed inside it', () => {
    const links = Array.from({ length: 40 }, (_, i) => `[[Plan ${i}]]`);
    const text = `T\n${links.join('\n')}\n[[a *b*]] [[c \`d\`]]`;
    expect(slices(text, 'WikiLink')).toEqual([...links, '[[a *b*]]']);
    expect(slices(text, 'Emphasis')).toEqual(['*b*']);
    expect(slices(text, 'InlineCode')).toEqual(['`d`']);
    expect(childrenOf('T\n[[a *b*]]', 'WikiLink')).toEqual([['LinkMark', 'Emphasis', 'LinkMark']]);
  });
});

describe('codeRangesOf', () => {
  test.each([
    { name: 'no code', text: 'T\nplain', ranges: [] },
    { name: 'inline code', text: 'T\na `b` c', ranges: [{ from: 4, to: 7 }] },
    { name: 'fenced block with its fences', text: 'T\n```js\nx\n```\nafter', ranges: [{ from: 2, to: 13 }] },
    { name: 'indented block', text: 'T\n\n    code\n\nafter', ranges: [{ from: 7, to: 11 }] },
    { name: 'code on the title line', text: '`a` [[b]]\nrest', ranges: [{ from: 0, to: 3 }] },
    {
      name: 'several in order',
      text: 'T\n`a`\n```\nb\n```\n`c`',
      ranges: [
        { from: 2, to: 5 },
        { from: 6, to: 15 },
        { from: 16, to: 19 },
      ],
    },
  ])('$name', ({ text, ranges }) => {
    expect(codeRangesOf(text)).toEqual(ranges);
  });
});
