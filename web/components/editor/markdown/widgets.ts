// The small widgets the markdown decorations draw in place of markup.

import { WidgetType } from '@codemirror/view';

/** A list mark drawn as its own text (ordered items) or as a bullet. */
export class ListMarkerWidget extends WidgetType {
  constructor(readonly text: string) {
    super();
  }
  override eq(other: ListMarkerWidget): boolean {
    return other.text === this.text;
  }
  toDOM(): HTMLElement {
    const span = document.createElement('span');
    span.className = 'kelpa-md-list-marker';
    span.textContent = this.text;
    return span;
  }
}

/** The icon of a callout type, one glyph of the symbol font. */
export class CalloutIconWidget extends WidgetType {
  constructor(readonly codePoint: number) {
    super();
  }
  override eq(other: CalloutIconWidget): boolean {
    return other.codePoint === this.codePoint;
  }
  toDOM(): HTMLElement {
    const span = document.createElement('span');
    span.className = 'kelpa-md-callout-icon kelpa-ms';
    span.setAttribute('aria-hidden', 'true');
    span.textContent = String.fromCodePoint(this.codePoint);
    return span;
  }
}

/** A callout's display name, shown after its hidden head mark. */
export class CalloutHeadNameWidget extends WidgetType {
  constructor(readonly name: string) {
    super();
  }
  override eq(other: CalloutHeadNameWidget): boolean {
    return other.name === this.name;
  }
  toDOM(): HTMLElement {
    const span = document.createElement('span');
    span.className = 'kelpa-md-callout-headname';
    span.textContent = this.name;
    return span;
  }
}

/** A horizontal rule drawn as a line. */
export class RuleWidget extends WidgetType {
  override eq(): boolean {
    return true;
  }
  toDOM(): HTMLElement {
    const span = document.createElement('span');
    span.className = 'kelpa-md-hr-line';
    return span;
  }
}
