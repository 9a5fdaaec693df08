// The resolved wiki links of the open editor and their marks. A link-data refresh or a title-line
// change scans the whole note; a text change maps the marks and scans again only the changed lines
// (within a long line, only the stretch around the change: `rescanStretch.ts`),
// and a new syntax tree scans again only the lines where a link or a skipped match changed sides
// between code and text.

import { syntaxTree } from '@codemirror/language';
import { type EditorState, Facet, type Range, RangeSet, StateField, type Transaction } from '@codemirror/state';
import { Decoration, type DecorationSet, EditorView } from '@codemirror/view';
import type { Tree } from '@lezer/common';
import { titleLineFacet } from '../titleLine';
import { EMPTY_LINK_DATA, linkDataRefresh, type LinkDataSource } from './linkData';
import { linkInfoOf, scanLinkSpan, type SkippedMatch } from './linkScan';
import { rescanStretch } from './rescanStretch';
import { resolveWikiLink, type WikiLinkRange } from './resolveWikiLinks';
import { changedTreeRegions } from './treeRegions';

const CODE_NODES = new Set(['FencedCode', 'CodeBlock', 'InlineCode']);

/** Where the field reads the panel's link data. */
export const linkDataSource = Facet.define<LinkDataSource, LinkDataSource>({
  combine: (values) => values[values.length - 1] ?? (() => EMPTY_LINK_DATA),
});

type Overlaps = (from: number, to: number) => boolean;

/** Whether [from, to) overlaps code in the tree, by a walk of the tree over that range alone. */
function overlapsCodeAlone(tree: Tree, from: number, to: number): boolean {
  let found = false;
  tree.iterate({
    from,
    to,
    enter(node) {
      if (found) return false;
      if (CODE_NODES.has(node.name) && node.from < to && node.to > from) {
        found = true;
        return false;
      }
      return undefined;
    },
  });
  return found;
}

/**
 * Whether a range within [spanFrom, spanTo) overlaps code in the parsed tree (nothing is code
 * without a language). The span's code is gathered in one walk of the tree and each question is a
 * binary search in it: a walk per question passes every earlier sibling again, and a paragraph of
 * thousands of links made that quadratic. A question outside the span walks the tree for itself.
 */
function overlapsCodeIn(state: EditorState, spanFrom: number, spanTo: number): Overlaps {
  const tree = syntaxTree(state);
  // The code ranges' starts and ends in document order (code holds no code within).
  const starts: number[] = [];
  const ends: number[] = [];
  tree.iterate({
    from: spanFrom,
    to: spanTo,
    enter(node) {
      if (!CODE_NODES.has(node.name)) return undefined;
      starts.push(node.from);
      ends.push(node.to);
      return false;
    },
  });
  return (from, to) => {
    if (from < spanFrom || to > spanTo) return overlapsCodeAlone(tree, from, to);
    // The first code range ending after `from`: the only one that can overlap [from, to).
    let low = 0;
    let high = ends.length;
    while (low < high) {
      const middle = (low + high) >>> 1;
      if (ends[middle]! > from) high = middle;
      else low = middle + 1;
    }
    return low < starts.length && starts[low]! < to;
  };
}

function titleLineEnd(state: EditorState): number {
  return state.facet(titleLineFacet) ? state.doc.line(1).to : 0;
}

interface LinkLayer {
  readonly decorations: DecorationSet;
  readonly skipped: RangeSet<SkippedMatch>;
}

function scan(state: EditorState, from: number, to: number, overlaps: Overlaps) {
  return scanLinkSpan(state, from, to, titleLineEnd(state), overlaps, state.facet(linkDataSource)());
}

function layerOf(state: EditorState): LinkLayer {
  const { marks, skipped } = scan(state, 0, state.doc.length, overlapsCodeIn(state, 0, state.doc.length));
  return { decorations: RangeSet.of(marks, true), skipped: RangeSet.of(skipped, true) };
}

/** The stretches the transaction's changes make to scan again, in the new document (`rescanStretch`). */
function changedStretches(tr: Transaction, mapped: LinkLayer, spans: [number, number][]) {
  const doc = tr.state.doc;
  tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => {
    spans.push(rescanStretch(doc, mapped, fromB, toB));
  });
}

/** Lines whose links or skipped matches no longer agree with the tree about being code. */
function linesChangingSides(tr: Transaction, layer: LinkLayer, spans: [number, number][]) {
  const state = tr.state;
  const doc = state.doc;
  const tree = syntaxTree(state);
  const regions = changedTreeRegions(syntaxTree(tr.startState), tree, tr.changes) ?? [[0, doc.length] as const];
  const lineOf = (from: number) => {
    const line = doc.lineAt(from);
    spans.push([line.from, line.to]);
  };
  for (const [from, to] of regions) {
    // Beyond the parsed tree nothing is known yet: those links keep their verdicts.
    const end = Math.min(to, tree.length);
    if (end < from) continue;
    // A link or a match lies within a line: the region's whole lines hold all that touch it.
    const overlaps = overlapsCodeIn(state, doc.lineAt(from).from, doc.lineAt(end).to);
    layer.decorations.between(from, end, (start, stop) => {
      if (overlaps(start, stop)) lineOf(start);
    });
    layer.skipped.between(from, end, (start, stop) => {
      if (!overlaps(start, stop)) lineOf(start);
    });
  }
}

function merged(spans: [number, number][]): [number, number][] {
  const sorted = [...spans].sort((a, b) => a[0] - b[0]);
  const out: [number, number][] = [];
  for (const [from, to] of sorted) {
    const last = out[out.length - 1];
    if (last !== undefined && from <= last[1] + 1) last[1] = Math.max(last[1], to);
    else out.push([from, to]);
  }
  return out;
}

function rescan(state: EditorState, layer: LinkLayer, spans: [number, number][]): LinkLayer {
  if (spans.length === 0) return layer;
  let { decorations, skipped } = layer;
  for (const [from, to] of merged(spans)) {
    const found = scan(state, from, to, overlapsCodeIn(state, from, to));
    const outside = (start: number, end: number) => start < from || end > to;
    decorations = decorations.update({ add: found.marks, sort: true, filter: outside, filterFrom: from, filterTo: to });
    skipped = skipped.update({ add: found.skipped, sort: true, filter: outside, filterFrom: from, filterTo: to });
  }
  return { decorations, skipped };
}

/**
 * The layer's links resolved again against the current link data. Where the links are and which
 * matches overlap code depend on the text and its tree alone: a refresh of the data (every save
 * of the note brings one) needs no scan of the text, which took 60–90 ms in a note of 1 MB.
 */
function reresolved(state: EditorState, layer: LinkLayer): LinkLayer {
  const data = state.facet(linkDataSource)();
  const marks: Range<Decoration>[] = [];
  // A long note repeats its link texts: each text is resolved once.
  const byText = new Map<string, Omit<WikiLinkRange, 'from' | 'to'>>();
  let changed = false;
  layer.decorations.between(0, state.doc.length, (from, to, mark) => {
    const info = linkInfoOf(mark);
    let link = byText.get(info.raw);
    if (link === undefined) {
      const { from: _from, to: _to, ...resolved } = resolveWikiLink({ from, to, raw: info.raw }, data);
      link = resolved;
      byText.set(info.raw, link);
    }
    if (link.cssClass === info.cssClass && link.targetNoteId === info.targetNoteId && link.currentTargetTitle === info.currentTargetTitle) {
      marks.push(mark.range(from, to));
    } else {
      changed = true;
      marks.push(Decoration.mark({ class: link.cssClass, link }).range(from, to));
    }
  });
  return changed ? { decorations: RangeSet.of(marks, true), skipped: layer.skipped } : layer;
}

export const wikiLinkField = StateField.define<LinkLayer>({
  create: layerOf,
  update(layer, tr) {
    const refreshed = tr.effects.some((effect) => effect.is(linkDataRefresh));
    const titleChanged = tr.state.facet(titleLineFacet) !== tr.startState.facet(titleLineFacet);
    const treeChanged = syntaxTree(tr.state) !== syntaxTree(tr.startState);
    if (refreshed && !titleChanged && !tr.docChanged && !treeChanged) return reresolved(tr.state, layer);
    if (refreshed || titleChanged) return layerOf(tr.state);
    if (!tr.docChanged && !treeChanged) return layer;
    const spans: [number, number][] = [];
    let mapped = layer;
    if (tr.docChanged) {
      mapped = { decorations: layer.decorations.map(tr.changes), skipped: layer.skipped.map(tr.changes) };
      changedStretches(tr, mapped, spans);
    }
    if (treeChanged) linesChangingSides(tr, mapped, spans);
    return rescan(tr.state, mapped, spans);
  },
  provide: (field) => EditorView.decorations.from(field, (layer) => layer.decorations),
});

const listCache = new WeakMap<DecorationSet, readonly WikiLinkRange[]>();

/** The links of the editor, in document order. */
export function wikiLinksOf(state: EditorState): readonly WikiLinkRange[] {
  const decorations = state.field(wikiLinkField, false)?.decorations;
  if (decorations === undefined) return [];
  let links = listCache.get(decorations);
  if (links === undefined) {
    const list: WikiLinkRange[] = [];
    decorations.between(0, state.doc.length, (from, to, mark) => {
      list.push({ from, to, ...linkInfoOf(mark) });
    });
    links = list;
    listCache.set(decorations, links);
  }
  return links;
}

/** The link whose [from, to) holds the offset, or null. */
export function queryLinkAtChar(state: EditorState, offset: number): WikiLinkRange | null {
  const decorations = state.field(wikiLinkField, false)?.decorations;
  let found: WikiLinkRange | null = null;
  decorations?.between(offset, offset + 1, (from, to, mark) => {
    if (from > offset || offset >= to) return undefined;
    found = { from, to, ...linkInfoOf(mark) };
    return false;
  });
  return found;
}
