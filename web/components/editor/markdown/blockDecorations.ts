// The block decorations of a note: the walk's line classes and widgets, table alignment against
// the measured column count, and horizontal rules drawn as lines while the selection is away.
// The walk covers the editor's viewport (blocks reaching into it are walked whole), so a
// keystroke in a long note costs what the shown part costs.

import { syntaxTree } from '@codemirror/language';
import type { EditorState, Extension, Range } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, type DecorationSet, type ViewUpdate } from '@codemirror/view';
import { pipeOffsets } from '../../../domain/markdown-editing';
import { titleLineFacet } from '../titleLine';
import { buildBlockModel, type BlockModel, type TableModel } from './blockModel';
import { tableMeasureField, type TableColumnMeasure } from './tableMeasure';
import { RuleWidget } from './widgets';

/** Whether a table is drawn as aligned columns under the given measure. */
export function tableAligned(table: TableModel, measure: TableColumnMeasure | null): boolean {
  const width = table.alignment.width;
  if (!Number.isFinite(width)) return false;
  return measure === null || width <= measure[table.kind];
}

function tablePaddings(state: EditorState, tables: readonly TableModel[], decisions: readonly boolean[]): DecorationSet {
  const ranges: Range<Decoration>[] = [];
  tables.forEach((table, t) => {
    if (!decisions[t]) return;
    table.rowStarts.forEach((lineFrom, r) => {
      const line = state.doc.lineAt(lineFrom);
      const pads = table.alignment.paddings[r] ?? [];
      pipeOffsets(line.text).forEach((offset, k) => {
        const padding = pads[k] ?? 0;
        if (padding <= 0) return;
        const style = `padding-left: ${padding}ch`;
        ranges.push(Decoration.mark({ attributes: { style } }).range(line.from + offset, line.from + offset + 1));
      });
    });
  });
  return Decoration.set(ranges, true);
}

const ruleRow = Decoration.line({ class: 'kelpa-md-hr-row' });

/** Rules whose line no selection range touches, drawn as a line. */
function ruleDecorations(state: EditorState, rules: BlockModel['rules']): DecorationSet {
  const ranges: Range<Decoration>[] = [];
  for (const rule of rules) {
    const line = state.doc.lineAt(rule.from);
    if (state.selection.ranges.some((range) => range.from <= line.to && range.to >= line.from)) continue;
    ranges.push(ruleRow.range(line.from));
    ranges.push(Decoration.replace({ widget: new RuleWidget() }).range(rule.from, rule.to));
  }
  return Decoration.set(ranges, true);
}

const measureOf = (state: EditorState) => state.field(tableMeasureField, false) ?? null;

class BlockDecorations {
  model: BlockModel;
  base: DecorationSet;
  tables: DecorationSet;
  rules: DecorationSet;
  private decisions: boolean[];

  constructor(view: EditorView) {
    this.model = buildBlockModel(view.state, view.viewport);
    this.base = Decoration.set(this.model.base as Range<Decoration>[], true);
    this.decisions = this.model.tables.map((table) => tableAligned(table, measureOf(view.state)));
    this.tables = tablePaddings(view.state, this.model.tables, this.decisions);
    this.rules = ruleDecorations(view.state, this.model.rules);
  }

  update(update: ViewUpdate) {
    const state = update.state;
    const walk =
      update.docChanged ||
      update.viewportChanged ||
      syntaxTree(state) !== syntaxTree(update.startState) ||
      state.facet(titleLineFacet) !== update.startState.facet(titleLineFacet);
    if (walk) {
      this.model = buildBlockModel(state, update.view.viewport);
      this.base = Decoration.set(this.model.base as Range<Decoration>[], true);
    }
    const measureChanged = measureOf(state) !== measureOf(update.startState);
    if (walk || measureChanged) {
      // A new measure alone redraws the tables only when some table's decision flips.
      const decisions = this.model.tables.map((table) => tableAligned(table, measureOf(state)));
      if (walk || decisions.some((d, i) => d !== this.decisions[i])) {
        this.decisions = decisions;
        this.tables = tablePaddings(state, this.model.tables, decisions);
      }
    }
    if (walk || update.selectionSet) this.rules = ruleDecorations(state, this.model.rules);
  }
}

const blockDecorationsPlugin = ViewPlugin.fromClass(BlockDecorations, {
  provide: (plugin) => [
    EditorView.decorations.of((view) => view.plugin(plugin)?.base ?? Decoration.none),
    EditorView.decorations.of((view) => view.plugin(plugin)?.tables ?? Decoration.none),
    EditorView.decorations.of((view) => view.plugin(plugin)?.rules ?? Decoration.none),
  ],
});

/** The tables the block decorations know of in the editor's viewport. */
export function viewportTables(view: EditorView): readonly TableModel[] {
  return view.plugin(blockDecorationsPlugin)?.model.tables ?? [];
}

export const markdownBlockDecorations: Extension = blockDecorationsPlugin;
