// Markers (emphasis marks, quote marks, callout heads) hide while the selection stays away from
// them, and show again as soon as it touches them. While an input method composes the mask stays
// as it is; it settles 80 ms after the composition ends.

import { syntaxTree } from '@codemirror/language';
import type { Extension, Range } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, type DecorationSet, type ViewUpdate } from '@codemirror/view';
import type { CalloutType } from '../../../domain/markdown';
import { titleLineFacet } from '../titleLine';
import { viewportTables } from './blockDecorations';
import { calloutDisplayName, calloutDisplayNames } from './calloutNames';
import { collectVisibleMarkup, type VisibleMarkup } from './markerCandidates';
import { markerMask, sameMask } from './markerMask';
import { CalloutHeadNameWidget } from './widgets';

const COMPOSITION_SETTLE_MS = 80;

const hiddenMarker = Decoration.replace({});

class MarkerHiding {
  decorations: DecorationSet = Decoration.none;
  hidden: DecorationSet = Decoration.none;
  private markup: VisibleMarkup = { candidates: [], marks: [] };
  private mask: boolean[] = [];
  private stale = false;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly view: EditorView) {
    this.recompute(true);
  }

  update(update: ViewUpdate) {
    if (update.view.composing || update.view.compositionStarted) {
      this.decorations = this.decorations.map(update.changes);
      this.hidden = this.hidden.map(update.changes);
      this.stale = true;
      return;
    }
    const structural =
      this.stale ||
      update.docChanged ||
      update.viewportChanged ||
      syntaxTree(update.state) !== syntaxTree(update.startState) ||
      update.state.facet(titleLineFacet) !== update.startState.facet(titleLineFacet) ||
      update.state.facet(calloutDisplayNames) !== update.startState.facet(calloutDisplayNames);
    if (structural || update.selectionSet) this.recompute(structural);
  }

  /** After a composition ends: recompute once, if still needed, with an empty transaction. */
  compositionEnded() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      if (this.stale && !this.view.composing) this.view.dispatch({});
    }, COMPOSITION_SETTLE_MS);
  }

  destroy() {
    if (this.timer !== null) clearTimeout(this.timer);
  }

  private recompute(structural: boolean) {
    const state = this.view.state;
    if (structural) this.markup = collectVisibleMarkup(state, this.view.visibleRanges, viewportTables(this.view));
    const mask = markerMask(this.markup.candidates, state.selection.ranges);
    const wasStale = this.stale;
    this.stale = false;
    if (!structural && !wasStale && sameMask(mask, this.mask)) return;
    this.mask = mask;
    const names = state.facet(calloutDisplayNames);
    const hidden: Range<Decoration>[] = [];
    const labels: Range<Decoration>[] = [];
    this.markup.candidates.forEach((candidate, i) => {
      if (!mask[i]) return;
      for (const [from, to] of candidate.hide) if (to > from) hidden.push(hiddenMarker.range(from, to));
      if (candidate.label !== null) {
        const at = candidate.hide[0]?.[1] ?? candidate.touchFrom;
        const widget = new CalloutHeadNameWidget(calloutDisplayName(names, candidate.label as CalloutType));
        labels.push(Decoration.widget({ widget, side: 1 }).range(at));
      }
    });
    this.hidden = Decoration.set(hidden, true);
    this.decorations = Decoration.set([...this.markup.marks, ...hidden, ...labels], true);
  }
}

const markerHidingPlugin = ViewPlugin.fromClass(MarkerHiding, {
  decorations: (plugin) => plugin.decorations,
  eventHandlers: {
    compositionend() {
      this.compositionEnded();
    },
  },
  provide: (plugin) => EditorView.atomicRanges.of((view) => view.plugin(plugin)?.hidden ?? Decoration.none),
});

export const markdownMarkerHiding: Extension = markerHidingPlugin;
