// The web link under the mouse pointer carries `kelpa-md-link-hover`.

import { StateEffect, StateField, type Extension } from '@codemirror/state';
import { Decoration, EditorView, type DecorationSet } from '@codemirror/view';
import { charAtPointer } from './pointerHit';
import { webLinkAt } from './webLinks';

const setHover = StateEffect.define<{ from: number; to: number } | null>();
const hoverMark = Decoration.mark({ class: 'kelpa-md-link-hover' });

const hoverField = StateField.define<DecorationSet>({
  create: () => Decoration.none,
  update(value, tr) {
    if (tr.docChanged) value = Decoration.none;
    for (const effect of tr.effects) {
      if (effect.is(setHover))
        value = effect.value === null ? Decoration.none : Decoration.set([hoverMark.range(effect.value.from, effect.value.to)]);
    }
    return value;
  },
  provide: (field) => EditorView.decorations.from(field),
});

function showHover(view: EditorView, range: { from: number; to: number } | null) {
  const current = view.state.field(hoverField);
  let same = false;
  if (range === null) same = current.size === 0;
  else current.between(range.from, range.to, (from, to) => void (same = from === range.from && to === range.to));
  if (!same) view.dispatch({ effects: setHover.of(range) });
}

const hoverEvents = EditorView.domEventHandlers({
  mousemove(event, view) {
    const at = charAtPointer(view, event.clientX, event.clientY);
    const link = at === null ? null : webLinkAt(view.state, at);
    showHover(view, link === null ? null : { from: link.from, to: link.to });
    return false;
  },
  mouseleave(_event, view) {
    showHover(view, null);
    return false;
  },
});

export const linkHoverExtension: Extension = [hoverField, hoverEvents];
