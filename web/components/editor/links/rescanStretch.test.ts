import { EditorState, type ChangeSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { editorMarkdownLanguage } from '../markdown/language';
import { finishParse } from '../markdown/testState';
import { titleLineFacet } from '../titleLine';
import { linkDataRefresh, type LinkData } from './linkData';
import { WHOLE_LINE, rescanStretch } from './rescanStretch';
import { linkDataSource, wikiLinkField, wikiLinksOf } from './wikiLinkField';

const data: LinkData = { noteTitles: [{ id: 'seven', title: 'Target 7', createdAt: 1, updatedAt: 1 }], tags: [], linkTargets: new Map() };

function stateOf(doc: string): EditorState {
  const state = EditorState.create({
    doc,
    extensions: [titleLineFacet.of(true), editorMarkdownLanguage(), linkDataSource.of(() => data), wikiLinkField],
  });
  finishParse(state);
  return state.update({ effects: linkDataRefresh.of(null) }).state;
}

/** A change made in a note whose tree is parsed, and the tree parsed after it, as the editor would. */
function edited(state: EditorState, changes: ChangeSpec): EditorState {
  const next = state.update({ changes }).state;
  finishParse(next);
  return next.update({}).state;
}

const links = (count: number, first = 0) => Array.from({ length: count }, (_, i) => `[[Target ${first + i}]]`);
const summary = (state: EditorState) => wikiLinksOf(state).map((l) => [l.from, l.to, l.raw, l.cssClass]);

const shapes = {
  'links one per line': ['Links', ...links(3000)].join('\n'),
  'links on one line': ['Links', links(3000).join(' ')].join('\n'),
  'a long line of plain words': ['Words', 'river stone lantern meadow '.repeat(2000)].join('\n'),
  'links and code on one line': ['Mixed', links(1500).join(' `[[x]] ` ')].join('\n'),
};

// Changes placed by the text around them, or in the middle of the text where that is not there.
const at = (doc: string, text: string, after = 0) => {
  const found = doc.indexOf(text, after);
  return found < 0 ? Math.floor(doc.length / 2) : found;
};
const edits: Record<string, (doc: string) => ChangeSpec> = {
  'a letter typed in a link': (doc) => ({ from: at(doc, 'Target 1500') + 3, insert: 'x' }),
  'a closing bracket removed': (doc) => ({ from: at(doc, ']]', at(doc, 'Target 700')), to: at(doc, ']]', at(doc, 'Target 700')) + 1 }),
  'brackets typed between links': (doc) => ({ from: at(doc, '[[Target 900]]'), insert: ']] [[' }),
  'an opening bracket typed in a word': (doc) => ({ from: Math.floor(doc.length / 2), insert: '[[' }),
  'a link pasted at the end': (doc) => ({ from: doc.length, insert: ' [[Target 7]] tail' }),
  'a backtick typed': (doc) => ({ from: at(doc, '[[Target 10]]'), insert: '`' }),
  'a line break typed in the long line': (doc) => ({ from: at(doc, '[[Target 1200]]'), insert: '\n' }),
};

describe('the links found again after a change', () => {
  for (const [shape, doc] of Object.entries(shapes)) {
    it.each(Object.keys(edits))(`${shape}: %s gives the links a whole scan gives`, (edit) => {
      const change = edits[edit]!(doc);
      const changed = edited(stateOf(doc), change);
      expect(summary(changed)).toEqual(summary(stateOf(changed.doc.toString())));
    });
  }

  // The work of a key: the links marked anew (each resolved and marked again), where the rest keep
  // their marks.
  it.each([
    ['one line of 50,000 links', ['Links', links(50_000).join(' ')].join('\n'), 'Target 25000]]'],
    ['50,000 links one per line', ['Links', ...links(50_000)].join('\n'), 'Target 25000]]'],
    ['a line of a megabyte of plain words', ['Words', `${'river stone lantern meadow '.repeat(40_000)}[[Target 7]]`].join('\n'), 'meadow'],
  ])('%s: a key marks anew only the links around it', (_shape, doc, near) => {
    const state = stateOf(doc);
    const pos = doc.indexOf(near, doc.length / 3) + 2;
    const next = state.update({ changes: { from: pos, insert: 'x' } }).state;
    const before = new Set<unknown>();
    state.field(wikiLinkField).decorations.between(0, state.doc.length, (_from, _to, mark) => void before.add(mark));
    let anew = 0;
    next.field(wikiLinkField).decorations.between(0, next.doc.length, (_from, _to, mark) => {
      if (!before.has(mark)) anew += 1;
    });
    expect(anew).toBeLessThanOrEqual(2);
    expect(summary(next)).toEqual(summary(stateOf(next.doc.toString())));
  });

  it('looks again at whole lines when they are short', () => {
    const state = stateOf(['Links', ...links(10)].join('\n'));
    const line = state.doc.line(4);
    expect(rescanStretch(state.doc, state.field(wikiLinkField), line.from + 3, line.from + 3)).toEqual([line.from, line.to]);
    expect(line.length).toBeLessThan(WHOLE_LINE);
  });
});
