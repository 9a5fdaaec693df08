import { EditorState, type TransactionSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { editorMarkdownLanguage } from '../markdown/language';
import { finishParse } from '../markdown/testState';
import { titleLineFacet } from '../titleLine';
import type { LinkData } from './linkData';
import { linkDataSource, wikiLinkField, wikiLinksOf } from './wikiLinkField';

const data: LinkData = {
  noteTitles: [
    { id: 'ideas', title: 'Ideas', createdAt: 1, updatedAt: 1 },
    { id: 'plan', title: 'Plan', createdAt: 2, updatedAt: 2 },
  ],
  tags: [],
  linkTargets: new Map(),
};

const extensions = [titleLineFacet.of(true), editorMarkdownLanguage(), linkDataSource.of(() => data), wikiLinkField];

/** The state after the parser has finished, picked up by an empty transaction. */
function settled(state: EditorState): EditorState {
  finishParse(state);
  return state.update({}).state;
}

const fresh = (doc: string) => settled(EditorState.create({ doc, extensions }));
const links = (state: EditorState) => wikiLinksOf(state).map((l) => [l.from, l.to, l.raw, l.cssClass]);

const paragraphs = Array.from({ length: 40 }, (_, i) => `Para ${i} with [[Ideas]] and \`[[Plan]]\` and [[Plan]]`).join('\n\n');
const base = `Title [[Ideas]]\n\n${paragraphs}\n\n    [[Ideas]] indented\n\nlast [[Nowhere]]\n`;
const at = (needle: string) => base.indexOf(needle);

// Each edit is applied to the settled base note; the links must equal those of the edited text
// opened afresh.
const edits: [string, (doc: string) => TransactionSpec][] = [
  ['typing inside a link', () => ({ changes: { from: at('[[Plan]]\n') + 3, insert: 'x' } })],
  ['opening a fence turns every later link into code', () => ({ changes: { from: at('Para 5'), insert: '```\n' } })],
  [
    'a closing fence turns them back',
    () => ({
      changes: [
        { from: at('Para 5'), insert: '```\n' },
        { from: at('Para 9'), insert: '```\n' },
      ],
    }),
  ],
  ['a backtick moves an inline code span', () => ({ changes: { from: at('Para 3') + 5, insert: '`' } })],
  ['joining two lines', () => ({ changes: { from: at('Para 2') - 2, to: at('Para 2') } })],
  [
    'completing a link with closing brackets',
    (doc) => ({ changes: { from: doc.indexOf('[[Nowhere]]') + 9, to: doc.indexOf('[[Nowhere]]') + 11, insert: '' } }),
  ],
  ['the title line', () => ({ changes: { from: 0, to: 5, insert: '[[Plan]]\n' } })],
  ['un-indenting a code block', () => ({ changes: { from: at('    [[Ideas]] indented'), to: at('    [[Ideas]] indented') + 4 } })],
  ['deleting everything', (doc) => ({ changes: { from: 0, to: doc.length } })],
  ['pasting a block of links', (doc) => ({ changes: { from: doc.length, insert: '\n[[Plan]] [[Ideas]]\n```\n[[Plan]]\n' } })],
];

describe('wiki links through edits', () => {
  it.each(edits)('%s: the same links as the text opened afresh', (_name, edit) => {
    const before = fresh(base);
    const edited = before.update(edit(base)).state;
    const after = settled(edited);
    expect(links(after)).toEqual(links(fresh(after.doc.toString())));
  });

  it('keeps links right through a run of keystrokes and their undoing', () => {
    let state = fresh(base);
    const typed = '```\n[[Ide`as]] [[';
    let pos = at('Para 7');
    for (const char of typed) {
      state = settled(state.update({ changes: { from: pos, insert: char } }).state);
      pos += 1;
      expect(links(state)).toEqual(links(fresh(state.doc.toString())));
    }
    for (; pos > at('Para 7'); pos -= 1) {
      state = settled(state.update({ changes: { from: pos - 1, to: pos } }).state);
    }
    expect(links(state)).toEqual(links(fresh(base)));
  });
});
