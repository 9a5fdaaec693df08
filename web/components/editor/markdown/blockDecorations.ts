// The block decorations of a note: the walk's line classes and widgets, table alignment against
// the measured column count, and horizontal rules drawn as lines while the selection is away.

import { syntaxTree } from '@codemirror/language';
import { StateField, type EditorState, type Extension, type Range, type Transaction } from '@codemirror/state';
import { Decoration, EditorView, type DecorationSet } from '@codemirror/view';
import { pipeOffsets } from '../../../domain/markdown-editing';
import { titleLineFacet } from '../titleLine';
import { buildBlockModel, type BlockModel, type TableModel } from './blockModel';
import { tableMeasureField, type TableColumnMeasure } from './tableMeasure';
import { RuleWidget } from './widgets';

function modelOutdated(tr: Transaction): boolean {
  return (
    tr.docChanged ||
    syntaxTree(tr.state) !== syntaxTree(tr.startState) ||
    tr.state.facet(titleLineFacet) !== tr.startState.facet(titleLineFacet)
  );
}

/** The walk of the block structure, redone when the text, the tree or the title line changes. */
export const blockModelField = StateField.define<BlockModel>({
  create: buildBlockModel,
  update: (model, tr) => (modelOutdated(tr) ? buildBlockModel(tr.state) : model),
});

const baseDecorations = EditorView.decorations.compute([blockModelField], (state) =>
  Decoration.set(state.field(blockModelField).base as Range<Decoration>[], true),
);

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

interface TableDecorations {
  readonly model: BlockModel;
  readonly decisions: readonly boolean[];
  readonly decorations: DecorationSet;
}

function tableDecorations(state: EditorState, previous: TableDecorations | null): TableDecorations {
  const model = state.field(blockModelField);
  const measure = state.field(tableMeasureField, false) ?? null;
  const decisions = model.tables.map((table) => tableAligned(table, measure));
  if (previous !== null && previous.model === model && decisions.every((d, i) => d === previous.decisions[i])) return previous;
  return { model, decisions, decorations: tablePaddings(state, model.tables, decisions) };
}

/** Table alignment; a new measure rebuilds it only when some table's decision flips. */
const tableDecorationsField = StateField.define<TableDecorations>({
  create: (state) => tableDecorations(state, null),
  update: (value, tr) => tableDecorations(tr.state, value),
  provide: (field) => EditorView.decorations.from(field, (value) => value.decorations),
});

const ruleRow = Decoration.line({ class: 'kelpa-md-hr-row' });

/** Rules whose line no selection range touches are drawn as a line. */
const ruleDecorations = EditorView.decorations.compute([blockModelField, 'selection'], (state) => {
  const ranges: Range<Decoration>[] = [];
  for (const rule of state.field(blockModelField).rules) {
    const line = state.doc.lineAt(rule.from);
    if (state.selection.ranges.some((range) => range.from <= line.to && range.to >= line.from)) continue;
    ranges.push(ruleRow.range(line.from));
    ranges.push(Decoration.replace({ widget: new RuleWidget() }).range(rule.from, rule.to));
  }
  return Decoration.set(ranges, true);
});

export const markdownBlockDecorations: Extension = [blockModelField, baseDecorations, tableDecorationsField, ruleDecorations];
