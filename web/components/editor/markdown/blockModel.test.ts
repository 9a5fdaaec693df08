import { describe, expect, it } from 'vitest';
import { buildBlockModel } from './blockModel';
import { tableAligned } from './blockDecorations';
import { markdownState } from './testState';
import type { TableColumnMeasure } from './tableMeasure';

/** Line number → its classes, and the widgets by kind. */
function blocks(doc: string) {
  const state = markdownState(doc);
  const model = buildBlockModel(state);
  const lines = new Map<number, string[]>();
  const widgets: string[] = [];
  for (const range of model.base) {
    const spec = range.value.spec as { class?: string; widget?: { constructor: { name: string }; text?: string; codePoint?: number } };
    const line = state.doc.lineAt(range.from).number;
    if (spec.class !== undefined) lines.set(line, [...(lines.get(line) ?? []), spec.class]);
    if (spec.widget !== undefined) widgets.push(`${line}:${spec.widget.text ?? spec.widget.codePoint?.toString(16)}`);
  }
  return { model, lines: Object.fromEntries(lines), widgets };
}

describe('block decorations', () => {
  it('marks list lines and draws marks as bullets or their numbers', () => {
    const { lines, widgets } = blocks('T\n- a\n  more\n- [ ] c\n\n3. b');
    expect(lines).toEqual({ 2: ['kelpa-md-list-item'], 3: ['kelpa-md-list-item'], 4: ['kelpa-md-list-item'], 6: ['kelpa-md-list-item'] });
    expect(widgets).toEqual(['2:•', '4:•', '6:3.']);
  });

  it('splits a quote into quote lines and callouts, each with its type and icon', () => {
    const { lines, widgets } = blocks('T\n> plain\n> [!WARNING]\n> body\n>\n> [!tip]\n> hint');
    expect(lines[2]).toEqual(['kelpa-md-quote-line']);
    expect(lines[3]).toEqual(['kelpa-md-callout', 'kelpa-md-callout-warning', 'kelpa-md-callout-head']);
    expect(lines[4]).toEqual(['kelpa-md-callout', 'kelpa-md-callout-warning']);
    expect(lines[6]).toEqual(['kelpa-md-callout', 'kelpa-md-callout-tip', 'kelpa-md-callout-head']);
    expect(widgets).toEqual(['3:f083', '6:e90f']);
  });

  it('treats a head inside a nested quote as a plain quote', () => {
    const { lines } = blocks('T\n> > [!tip]\n> > x');
    expect(Object.values(lines).flat()).not.toContain('kelpa-md-callout');
  });

  it('marks code lines, rules and tables, and nothing on the title line', () => {
    const { lines, model } = blocks('- T\n```\ncode\n```\n\n---\n\n| a | b |\n| --- | --- |');
    expect(lines).toEqual({
      2: ['kelpa-md-code-line'],
      3: ['kelpa-md-code-line'],
      4: ['kelpa-md-code-line'],
      8: ['kelpa-md-table-row'],
      9: ['kelpa-md-table-row'],
    });
    expect(model.rules).toHaveLength(1);
    expect(model.tables).toHaveLength(1);
  });

  it('aligns a table that fits the measure of its line kind, never one with wide rows', () => {
    const measure = (columns: number): TableColumnMeasure => ({
      plain: columns,
      list: columns,
      quote: columns,
      callout: columns,
      'quote-list': columns,
      'callout-list': columns,
    });
    const [narrow] = blocks('T\n| a | b |\n| --- | --- |').model.tables;
    const [cjk] = blocks('T\n| 漢字 | b |\n| --- | --- |').model.tables;
    const [quoted] = blocks('T\n> | a | b |\n> | --- | --- |').model.tables;
    expect(narrow && [tableAligned(narrow, null), tableAligned(narrow, measure(40)), tableAligned(narrow, measure(5))]).toEqual([
      true,
      true,
      false,
    ]);
    expect(cjk && tableAligned(cjk, null)).toBe(false);
    expect(quoted?.kind).toBe('quote');
  });

  it('draws a pipe paragraph as a table and never aligns a table that starts on a list mark', () => {
    const pipes = blocks('T\na | b | c\nd | e | f');
    expect(pipes.lines).toEqual({ 2: ['kelpa-md-table-row'], 3: ['kelpa-md-table-row'] });
    const inList = blocks('T\n- | a | b |\n  | - | - |').model.tables;
    expect(inList.every((table) => !tableAligned(table, null))).toBe(true);
  });
});
