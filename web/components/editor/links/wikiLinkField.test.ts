import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { editorMarkdownLanguage } from '../markdown/language';
import { finishParse } from '../markdown/testState';
import { titleLineFacet } from '../titleLine';
import type { LinkData } from './linkData';
import { linkDataRefresh } from './linkData';
import { staleLinkTargets } from './repairLinks';
import { linkDataSource, queryLinkAtChar, wikiLinkField, wikiLinksOf } from './wikiLinkField';

const titles = [
  { id: 'plan-old', title: 'Plan', createdAt: 1, updatedAt: 10 },
  { id: 'plan-new', title: 'Plan', createdAt: 2, updatedAt: 20 },
  { id: 'ideas', title: 'Ideas', createdAt: 3, updatedAt: 5 },
  { id: 'renamed', title: 'Roadmap 2027', createdAt: 4, updatedAt: 6 },
];

function stateOf(doc: string, data: LinkData): EditorState {
  const state = EditorState.create({
    doc,
    extensions: [titleLineFacet.of(true), editorMarkdownLanguage(), linkDataSource.of(() => data), wikiLinkField],
  });
  finishParse(state);
  // A transaction picks up the finished tree.
  return state.update({ effects: linkDataRefresh.of(null) }).state;
}

const summary = (state: EditorState) => wikiLinksOf(state).map((l) => [l.raw, l.cssClass, l.targetNoteId, l.currentTargetTitle]);

describe('wiki links in the editor', () => {
  it('resolves by title to the newest note, honours pins and marks renamed targets stale', () => {
    const data: LinkData = {
      noteTitles: titles,
      tags: [],
      linkTargets: new Map([
        ['Plan', 'plan-old'],
        ['Roadmap', 'renamed'],
      ]),
    };
    const state = stateOf('Title [[Ideas]]\n[[Plan]] [[  Ideas ]] [[Roadmap]] [[Nowhere]] [[ ]]', data);
    expect(summary(state)).toEqual([
      ['Plan', 'kelpa-wiki-resolved', 'plan-old', null],
      ['  Ideas ', 'kelpa-wiki-resolved', 'ideas', null],
      ['Roadmap', 'kelpa-wiki-stale', 'renamed', 'Roadmap 2027'],
      ['Nowhere', 'kelpa-wiki-unresolved', null, null],
      [' ', 'kelpa-wiki-unresolved', null, null],
    ]);
    // Without a pin the newest of two homonyms wins.
    expect(summary(stateOf('T\n[[Plan]]', { ...data, linkTargets: new Map() }))).toEqual([
      ['Plan', 'kelpa-wiki-resolved', 'plan-new', null],
    ]);
  });

  it('skips links in inline code and fenced blocks, and links on the title line', () => {
    const doc = 'About [[Ideas]]\n`[[Ideas]]` and [[Ideas]]\n```\n[[Plan]]\n```\n';
    const state = stateOf(doc, { noteTitles: titles, tags: [], linkTargets: new Map() });
    const links = wikiLinksOf(state);
    expect(links.map((l) => l.from)).toEqual([doc.lastIndexOf('[[Ideas]]')]);
  });

  it('answers the link under an offset, ends excluded', () => {
    const doc = 'T\nsee [[Ideas]] now';
    const state = stateOf(doc, { noteTitles: titles, tags: [], linkTargets: new Map() });
    const from = doc.indexOf('[[');
    expect(queryLinkAtChar(state, from)?.raw).toBe('Ideas');
    expect(queryLinkAtChar(state, from + 8)?.raw).toBe('Ideas');
    expect(queryLinkAtChar(state, from + 9)).toBeNull();
    expect(queryLinkAtChar(state, from - 1)).toBeNull();
  });

  it('re-resolves when the panel signals new link data', () => {
    let data: LinkData = { noteTitles: [], tags: [], linkTargets: new Map() };
    const state = stateOf('T\n[[Ideas]]', { noteTitles: [], tags: [], linkTargets: new Map() });
    const live = EditorState.create({
      doc: state.doc,
      extensions: [titleLineFacet.of(true), linkDataSource.of(() => data), wikiLinkField],
    });
    expect(summary(live)[0]?.[1]).toBe('kelpa-wiki-unresolved');
    data = { ...data, noteTitles: titles };
    expect(summary(live.update({ effects: linkDataRefresh.of(null) }).state)[0]?.[1]).toBe('kelpa-wiki-resolved');
  });

  it('resolves the links again on new link data as a fresh scan would, keeping the marks when nothing changed', () => {
    const doc = 'T\n[[Plan]] `[[Ideas]]` [[Ideas]]\n```\n[[Plan]]\n```\n[[Roadmap]] [[Nowhere]]';
    let data: LinkData = { noteTitles: titles, tags: [], linkTargets: new Map([['Roadmap', 'renamed']]) };
    let state = EditorState.create({
      doc,
      extensions: [titleLineFacet.of(true), editorMarkdownLanguage(), linkDataSource.of(() => data), wikiLinkField],
    });
    finishParse(state);
    state = state.update({ effects: linkDataRefresh.of(null) }).state;
    const positions = (s: EditorState) => wikiLinksOf(s).map((l) => [l.from, l.to]);

    // A save: the same titles in a new list, nothing resolves otherwise.
    data = { ...data, noteTitles: [...titles] };
    const unchanged = state.update({ effects: linkDataRefresh.of(null) }).state;
    expect(unchanged.field(wikiLinkField)).toBe(state.field(wikiLinkField));

    // A rename and a new note: as a state built from scratch on the same data.
    data = {
      ...data,
      noteTitles: [...titles.filter((t) => t.id !== 'ideas'), { id: 'nowhere', title: 'Nowhere', createdAt: 9, updatedAt: 9 }],
    };
    const refreshed = state.update({ effects: linkDataRefresh.of(null) }).state;
    const fresh = stateOf(doc, data);
    expect(summary(refreshed)).toEqual(summary(fresh));
    expect(positions(refreshed)).toEqual(positions(fresh));
    expect(summary(refreshed)).toEqual([
      ['Plan', 'kelpa-wiki-resolved', 'plan-new', null],
      ['Ideas', 'kelpa-wiki-unresolved', null, null],
      ['Roadmap', 'kelpa-wiki-stale', 'renamed', 'Roadmap 2027'],
      ['Nowhere', 'kelpa-wiki-resolved', 'nowhere', null],
    ]);
  });

  it('lists stale targets only where the current title exists and differs', () => {
    const stale = staleLinkTargets(
      new Map([
        ['Roadmap', 'renamed'],
        ['Ideas', 'ideas'],
        ['Gone', 'missing'],
      ]),
      titles,
    );
    expect([...stale]).toEqual([['renamed', { targetTitleRaw: 'Roadmap', currentTitle: 'Roadmap 2027' }]]);
  });
});
