// The placeholders of a note: "Title" on an empty title line and the body hint while every line
// after the title is empty. Both are hidden from assistive technology. A press on an empty note
// puts the caret where typing should start.

import { Facet, StateField, type EditorState, type Extension } from '@codemirror/state';
import { Decoration, EditorView, WidgetType, type DecorationSet } from '@codemirror/view';
import { bodyIsEmpty } from './titleLine';

export interface PlaceholderTexts {
  readonly title: string;
  readonly body: string;
}

/** The texts in the current language; reconfigure it (in a compartment) when the language changes. */
export const placeholderTexts = Facet.define<PlaceholderTexts, PlaceholderTexts>({
  combine: (values) => values[values.length - 1] ?? { title: '', body: '' },
});

class PlaceholderWidget extends WidgetType {
  constructor(
    readonly text: string,
    readonly className: string,
    readonly block: boolean,
  ) {
    super();
  }
  override eq(other: PlaceholderWidget): boolean {
    return other.text === this.text && other.className === this.className && other.block === this.block;
  }
  toDOM(): HTMLElement {
    const element = document.createElement(this.block ? 'div' : 'span');
    element.className = this.className;
    element.setAttribute('aria-hidden', 'true');
    element.textContent = this.text;
    return element;
  }
  override ignoreEvent(): boolean {
    return false;
  }
}

const TITLE_PLACEHOLDER_CLASS = 'kelpa-editor-placeholder-title';
const BODY_PLACEHOLDER_CLASS = 'kelpa-editor-placeholder-body';

function placeholders(state: EditorState): DecorationSet {
  const texts = state.facet(placeholderTexts);
  const ranges = [];
  const title = state.doc.line(1);
  if (title.length === 0) {
    ranges.push(Decoration.widget({ widget: new PlaceholderWidget(texts.title, TITLE_PLACEHOLDER_CLASS, false), side: 1 }).range(0));
  }
  if (bodyIsEmpty(state)) {
    if (state.doc.lines >= 2) {
      const line2 = state.doc.line(2);
      const widget = new PlaceholderWidget(texts.body, `${BODY_PLACEHOLDER_CLASS} ${BODY_PLACEHOLDER_CLASS}-inline`, false);
      ranges.push(Decoration.widget({ widget, side: 1 }).range(line2.from));
    } else {
      const widget = new PlaceholderWidget(texts.body, `${BODY_PLACEHOLDER_CLASS} ${BODY_PLACEHOLDER_CLASS}-block`, true);
      ranges.push(Decoration.widget({ widget, side: 1, block: true }).range(title.to));
    }
  }
  return Decoration.set(ranges, true);
}

const placeholderField = StateField.define<DecorationSet>({
  create: placeholders,
  update: (value, tr) =>
    tr.docChanged || tr.startState.facet(placeholderTexts) !== tr.state.facet(placeholderTexts) ? placeholders(tr.state) : value,
  provide: (field) => EditorView.decorations.from(field),
});

/**
 * A left press while the body is empty: with an empty title and at most two lines the caret goes
 * to the title line; otherwise a press on the body hint of a writable editor moves the caret to
 * the start of line 2 (adding line 2 to a one-line note).
 */
const pressOnEmptyNote = EditorView.domEventHandlers({
  mousedown(event, view) {
    if (event.button !== 0) return false;
    const state = view.state;
    if (!bodyIsEmpty(state)) return false;
    if (state.doc.line(1).length === 0 && state.doc.lines <= 2) {
      event.preventDefault();
      view.dispatch({ selection: { anchor: 0 }, userEvent: 'select' });
      view.focus();
      return true;
    }
    const target = event.target;
    if (state.readOnly || !(target instanceof Element) || target.closest(`.${BODY_PLACEHOLDER_CLASS}`) === null) return false;
    event.preventDefault();
    if (state.doc.lines === 1) {
      const end = state.doc.line(1).to;
      view.dispatch({ changes: { from: end, insert: '\n' }, selection: { anchor: end + 1 }, userEvent: 'input' });
    } else {
      view.dispatch({ selection: { anchor: state.doc.line(2).from }, userEvent: 'select' });
    }
    view.focus();
    return true;
  },
});

export function titlePlaceholderExtension(): Extension {
  return [placeholderField, pressOnEmptyNote];
}
