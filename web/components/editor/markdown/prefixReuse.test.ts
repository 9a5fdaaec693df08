import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';
import { TreeFragment, type Tree } from '@lezer/common';
import { describe, expect, it } from 'vitest';
import { editorMarkdownLanguage } from './language';
import { finishParse, markdownState } from './testState';

// Every kind of block the notes use, the last paragraph running on to the next block.
const BLOCKS = [
  'A paragraph with **strong**, ==marked== and %%hidden%% text and a [[Linked note]].\nIt goes on here.',
  '## A heading',
  '- an item\n  - a nested item\n- [x] a done task\n- [/] one under way',
  '1. first\n2. second',
  '> a quote\n> on two lines',
  '> [!tip]\n> A callout with a [[link]]',
  '| Item | Qty |\n| --- | --- |\n| [[Apples]] | 3 |\n| Pears | 4 |',
  '```\nfenced code with [[no link]]\n```',
  '    indented code',
  '<div>\nan html block\n</div>',
  'Inline <b>html</b> and `code`',
  '---',
];

function longNote(count: number): string {
  const parts = ['Long note'];
  for (let i = 0; i < count; i += 1) parts.push(BLOCKS[i % BLOCKS.length] ?? '', `Paragraph ${i} of the note.`);
  return parts.join('\n\n');
}

/** Every node of the tree, nested parses included, as name and extent. */
function nodes(tree: Tree): string[] {
  const out: string[] = [];
  tree.iterate({ enter: (node) => void out.push(`${node.name} ${node.from}-${node.to}`) });
  return out;
}

/** The tree a parse of the whole text from scratch gives. */
function freshTree(state: EditorState): Tree {
  return syntaxTree(markdownState(state.doc.toString()));
}

function edited(state: EditorState, changes: { from: number; to?: number; insert?: string }): EditorState {
  const next = state.update({ changes }).state;
  finishParse(next);
  return next.update({}).state;
}

const NOTE = longNote(400);
const deep = (text: string) => NOTE.indexOf(text, NOTE.length >> 1);

describe('the parse after an edit deep in a long note', () => {
  it.each([
    ['a letter typed into a paragraph', { from: deep('Paragraph') + 3, insert: 'x' }],
    ['a fence opened that runs to the end', { from: deep('Paragraph'), insert: '```\n' }],
    ['a fence closed early', { from: deep('fenced code'), insert: '```\n' }],
    ['a paragraph turned into a heading', { from: deep('Paragraph'), insert: '# ' }],
    ['a paragraph turned into a list item', { from: deep('Paragraph'), insert: '- ' }],
    ['a blank line taken out, joining two blocks', { from: deep('\n\n## A heading'), to: deep('\n\n## A heading') + 1 }],
    ['a blank line taken out before a table', { from: deep('\n\n| Item'), to: deep('\n\n| Item') + 1 }],
    ['a table row broken', { from: deep('| --- |'), to: deep('| --- |') + 2 }],
    ['an html block opened', { from: deep('Paragraph'), insert: '<div>\n' }],
    ['a quote marker typed', { from: deep('Paragraph'), insert: '> ' }],
    ['an indented line after a list', { from: deep('1. first') - 2, insert: '\n    more' }],
    ['the second half replaced', { from: NOTE.length >> 1, to: NOTE.length, insert: 'The end.' }],
    ['a letter typed near the start', { from: NOTE.indexOf('Paragraph 1 '), insert: 'x' }],
    ['a letter typed into the title', { from: 2, insert: 'x' }],
  ])('%s gives the tree of a parse from scratch', (_name, change) => {
    const next = edited(markdownState(NOTE), change);
    expect(nodes(syntaxTree(next))).toEqual(nodes(freshTree(next)));
  });

  it('keeps the tree of a parse from scratch through a run of keys typed, removed and broken lines', () => {
    let state = markdownState(NOTE);
    let at = deep('It goes on');
    const keys = ['x', '*', '*', ' ', '\n', '-', ' ', '[', '[', 'N', ']', ']', '\n', '\n', '`', '`', '`', '\n', 'y'];
    for (const key of keys) {
      state = edited(state, { from: at, insert: key });
      at += 1;
      expect(nodes(syntaxTree(state))).toEqual(nodes(freshTree(state)));
    }
    for (let i = 0; i < 6; i += 1) {
      state = edited(state, { from: at - 1, to: at });
      at -= 1;
      expect(nodes(syntaxTree(state))).toEqual(nodes(freshTree(state)));
    }
  });

  it('starts near the edit, not at the start of the note', () => {
    const { parser } = editorMarkdownLanguage().language;
    const tree = parser.parse(NOTE);
    const at = deep('Paragraph');
    const fragments = TreeFragment.applyChanges(TreeFragment.addTree(tree), [{ fromA: at, toA: at, fromB: at, toB: at + 1 }]);
    const text = `${NOTE.slice(0, at)}x${NOTE.slice(at)}`;
    const parse = parser.startParse(text, fragments);
    expect(parse.parsedPos).toBeGreaterThan(at - 20_000);
    expect(parse.parsedPos).toBeLessThan(at);
    let done: Tree | null = null;
    while (done === null) done = parse.advance();
    expect(nodes(done)).toEqual(nodes(parser.parse(text)));
  });

  it('parses a partly parsed note on to where it is asked, as before', () => {
    const state = markdownState(NOTE);
    const at = deep('Paragraph');
    const next = state.update({ changes: { from: at, insert: 'x' } }).state;
    const tree = ensureSyntaxTree(next, at + 1000, 5000);
    expect(tree).not.toBeNull();
    expect(tree?.length).toBeGreaterThanOrEqual(at + 1000);
    const upto = (tree as Tree).length;
    const fresh = freshTree(next);
    const inside = (list: string[]) => list.filter((node) => Number(node.split('-')[1]) < upto - 2000);
    expect(inside(nodes(tree as Tree))).toEqual(inside(nodes(fresh)));
  });
});
