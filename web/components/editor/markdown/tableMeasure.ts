// How many monospace characters fit in a table row of each line kind. An invisible probe inside
// the editor is measured whenever the content width changes; the result goes into the state.

import { StateEffect, StateField, type Extension } from '@codemirror/state';
import { type EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';
import { TABLE_LINE_KINDS, type TableLineKind } from './blockModel';

export type TableColumnMeasure = Readonly<Record<TableLineKind, number>>;

const setTableMeasure = StateEffect.define<TableColumnMeasure>();

export const tableMeasureField = StateField.define<TableColumnMeasure | null>({
  create: () => null,
  update(value, tr) {
    for (const effect of tr.effects) if (effect.is(setTableMeasure)) value = effect.value;
    return value;
  },
});

const KIND_CLASSES: Readonly<Record<TableLineKind, string>> = {
  plain: '',
  list: 'kelpa-md-list-item',
  quote: 'kelpa-md-quote-line',
  callout: 'kelpa-md-callout kelpa-md-callout-note',
  'quote-list': 'kelpa-md-quote-line kelpa-md-list-item',
  'callout-list': 'kelpa-md-callout kelpa-md-callout-note kelpa-md-list-item',
};

function horizontalExtras(element: HTMLElement): number {
  const style = getComputedStyle(element);
  const px = (value: string) => parseFloat(value) || 0;
  return px(style.paddingLeft) + px(style.paddingRight) + px(style.borderLeftWidth) + px(style.borderRightWidth) + px(style.textIndent);
}

function sameMeasure(a: TableColumnMeasure | null, b: TableColumnMeasure): boolean {
  return a !== null && TABLE_LINE_KINDS.every((kind) => a[kind] === b[kind]);
}

/** Builds the probe, measures it and removes it again; null when the result does not count. */
function measureTableColumns(view: EditorView): TableColumnMeasure | null {
  const probe = document.createElement('div');
  probe.setAttribute('aria-hidden', 'true');
  probe.style.cssText = 'position:absolute;visibility:hidden;pointer-events:none;left:0;top:0;width:100%;';
  probe.style.fontSize = getComputedStyle(view.contentDOM).fontSize;
  const block = document.createElement('span');
  block.className = 'kelpa-md-table-row';
  block.style.cssText = 'display:inline-block;width:100ch;padding:0;';
  probe.appendChild(block);
  const lines = TABLE_LINE_KINDS.map((kind) => {
    const line = document.createElement('div');
    line.className = `cm-line kelpa-md-table-row ${KIND_CLASSES[kind]}`.trim();
    let marker: HTMLElement | null = null;
    if (kind.endsWith('list')) {
      marker = document.createElement('span');
      marker.className = 'kelpa-md-list-marker';
      marker.textContent = '•';
      line.appendChild(marker);
    }
    probe.appendChild(line);
    return { kind, line, marker };
  });
  view.contentDOM.parentElement?.appendChild(probe);
  try {
    const ch = block.getBoundingClientRect().width / 100;
    const contentWidth = view.contentDOM.clientWidth;
    const available = contentWidth - horizontalExtras(view.contentDOM);
    if (!(ch > 0)) return null;
    const measure = {} as Record<TableLineKind, number>;
    for (const { kind, line, marker } of lines) {
      const markerWidth = marker === null ? ch : marker.getBoundingClientRect().width;
      const columns = Math.floor((available - horizontalExtras(line) - (markerWidth - ch)) / ch);
      if (!(columns > 0)) return null;
      measure[kind] = columns;
    }
    return measure;
  } finally {
    probe.remove();
  }
}

const measuring = ViewPlugin.fromClass(
  class {
    private lastWidth = -1;
    private destroyed = false;
    constructor(private readonly view: EditorView) {
      this.schedule();
    }
    update(update: ViewUpdate) {
      if (update.geometryChanged) this.schedule();
    }
    destroy() {
      this.destroyed = true;
    }
    private schedule() {
      this.view.requestMeasure({
        key: this,
        read: (view) => {
          const width = view.contentDOM.clientWidth;
          if (width === this.lastWidth || width <= 0) return null;
          this.lastWidth = width;
          return measureTableColumns(view);
        },
        write: (measure, view) => {
          if (measure === null || sameMeasure(view.state.field(tableMeasureField), measure)) return;
          // The state may not change inside a measure cycle: store it right after.
          queueMicrotask(() => {
            if (this.destroyed) return;
            if (!sameMeasure(view.state.field(tableMeasureField, false) ?? null, measure))
              view.dispatch({ effects: setTableMeasure.of(measure) });
          });
        },
      });
    }
  },
);

export const tableColumnMeasure: Extension = [tableMeasureField, measuring];
