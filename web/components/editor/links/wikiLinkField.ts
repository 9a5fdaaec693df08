// The resolved wiki links of the open editor and their marks. Recomputed on every text change, on
// a link-data refresh from the panel, on a title-line change and on a new syntax tree.

import { syntaxTree } from '@codemirror/language';
import { type EditorState, Facet, StateField } from '@codemirror/state';
import { Decoration, type DecorationSet, EditorView } from '@codemirror/view';
import { titleLineFacet } from '../titleLine';
import { EMPTY_LINK_DATA, linkDataRefresh, type LinkDataSource } from './linkData';
import { resolveWikiLinks, type WikiLinkRange } from './resolveWikiLinks';

const CODE_NODES = new Set(['FencedCode', 'CodeBlock', 'InlineCode']);

/** Where the field reads the panel's link data. */
export const linkDataSource = Facet.define<LinkDataSource, LinkDataSource>({
  combine: (values) => values[values.length - 1] ?? (() => EMPTY_LINK_DATA),
});

/** Whether [from, to) overlaps code in the parsed tree (nothing is code without a language). */
export function overlapsCodeIn(state: EditorState): (from: number, to: number) => boolean {
  const tree = syntaxTree(state);
  return (from, to) => {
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
  };
}

function titleLineEnd(state: EditorState): number {
  return state.facet(titleLineFacet) ? state.doc.line(1).to : 0;
}

function computeLinks(state: EditorState): readonly WikiLinkRange[] {
  const data = state.facet(linkDataSource)();
  return resolveWikiLinks(state.doc.toString(), titleLineEnd(state), overlapsCodeIn(state), data);
}

const markOf: Record<WikiLinkRange['cssClass'], Decoration> = {
  'kelpa-wiki-resolved': Decoration.mark({ class: 'kelpa-wiki-resolved' }),
  'kelpa-wiki-stale': Decoration.mark({ class: 'kelpa-wiki-stale' }),
  'kelpa-wiki-unresolved': Decoration.mark({ class: 'kelpa-wiki-unresolved' }),
};

interface LinkLayer {
  readonly links: readonly WikiLinkRange[];
  readonly decorations: DecorationSet;
}

function layerOf(state: EditorState): LinkLayer {
  const links = computeLinks(state);
  return { links, decorations: Decoration.set(links.map((link) => markOf[link.cssClass].range(link.from, link.to))) };
}

export const wikiLinkField = StateField.define<LinkLayer>({
  create: layerOf,
  update(layer, tr) {
    const refreshed = tr.effects.some((effect) => effect.is(linkDataRefresh));
    const treeChanged = syntaxTree(tr.state) !== syntaxTree(tr.startState);
    const titleChanged = tr.state.facet(titleLineFacet) !== tr.startState.facet(titleLineFacet);
    if (!tr.docChanged && !refreshed && !treeChanged && !titleChanged) return layer;
    return layerOf(tr.state);
  },
  provide: (field) => EditorView.decorations.from(field, (layer) => layer.decorations),
});

/** The links of the editor, in document order. */
export function wikiLinksOf(state: EditorState): readonly WikiLinkRange[] {
  return state.field(wikiLinkField, false)?.links ?? [];
}

/** The link whose [from, to) holds the offset, or null. */
export function queryLinkAtChar(state: EditorState, offset: number): WikiLinkRange | null {
  const links = wikiLinksOf(state);
  let low = 0;
  let high = links.length - 1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    const link = links[mid];
    if (link === undefined) break;
    if (offset < link.from) high = mid - 1;
    else if (offset >= link.to) low = mid + 1;
    else return link;
  }
  return null;
}
