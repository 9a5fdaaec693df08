// @vitest-environment jsdom
import { syntaxTree } from '@codemirror/language';
import { EditorState, type Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { titleLineFacet } from '../titleLine';
import { editorMarkdownLanguage } from './language';
import { parseAhead, type ParseSlices } from './parseAhead';
import { markdownState } from './testState';

/** Slices the test runs one at a time, each with the budget it names, on a clock it moves. */
function manualSlices() {
  let time = 0;
  const waiting = new Map<number, (deadline: { timeRemaining(): number }) => void>();
  // Whether each slice was asked for soon (in a task of its own) or in idle time, in order.
  const asked: boolean[] = [];
  let next = 1;
  const slices: ParseSlices = {
    request(run, soon) {
      waiting.set(next, run);
      asked.push(soon);
      next += 1;
      return next - 1;
    },
    cancel(handle) {
      waiting.delete(handle);
    },
    now: () => time,
  };
  return {
    slices,
    asked,
    waiting: () => waiting.size,
    pass(ms: number) {
      time += ms;
    },
    /** Runs the slice asked for first; false when none was asked for. */
    runOne(budgetMs: number): boolean {
      const first = waiting.entries().next().value;
      if (first === undefined) return false;
      waiting.delete(first[0]);
      first[1]({ timeRemaining: () => budgetMs });
      return true;
    },
  };
}

const BLOCKS = [
  '## Heading with **strong** text',
  '- item one [[Linked note]]\n- item two ==marked==\n- [ ] a task',
  '| A | B |\n| --- | --- |\n| `code` | *em* |',
  '> [!tip]\n> a callout line',
  'Plain prose with a [link](https://example.com) and ~~struck~~ words.',
];

function longNote(blocks: number): string {
  return ['Long note', ...Array.from({ length: blocks }, (_, i) => BLOCKS[i % BLOCKS.length])].join('\n\n');
}

const views: EditorView[] = [];
function viewOf(doc: string, extensions: Extension): EditorView {
  const view = new EditorView({ state: EditorState.create({ doc, extensions }), parent: document.body });
  views.push(view);
  return view;
}

afterEach(() => {
  views.splice(0).forEach((view) => view.destroy());
  vi.restoreAllMocks();
});

const language = (): Extension => [titleLineFacet.of(true), editorMarkdownLanguage()];

describe('parseAhead', () => {
  it('parses a long note to its end in short slices, with edits between them, to the tree of a whole parse', () => {
    const manual = manualSlices();
    // About 90,000 characters: all of it within reach of the parse ahead.
    const view = viewOf(longNote(1800), [language(), parseAhead(manual.slices)]);
    expect(syntaxTree(view.state).length).toBeLessThan(view.state.doc.length);
    let slices = 0;
    while (manual.runOne(2)) {
      slices += 1;
      manual.pass(400);
      if (slices === 3) view.dispatch({ changes: { from: view.state.doc.length, insert: '\n\nTyped **at the end**' } });
      if (slices === 5) view.dispatch({ changes: { from: 'Long note\n\n'.length, insert: '# Typed at the top\n\n' } });
    }
    expect(slices).toBeGreaterThan(5);
    const doc = view.state.doc.toString();
    expect(syntaxTree(view.state).length).toBe(doc.length);
    expect(syntaxTree(view.state).toString()).toBe(syntaxTree(markdownState(doc)).toString());
  });

  it('leaves the processor to keys that come in quick succession, and parses on in the first pause', () => {
    const manual = manualSlices();
    // About 15,000 characters: a few slices parse all of it.
    const view = viewOf(longNote(300), [language(), parseAhead(manual.slices)]);
    for (let key = 0; key < 5; key += 1) {
      view.dispatch({ changes: { from: view.state.doc.length, insert: 'x' } });
      manual.pass(100);
    }
    // Within the typing pause the slices come and go without parsing.
    for (let slice = 0; slice < 200; slice += 1) expect(manual.runOne(1000)).toBe(true);
    expect(syntaxTree(view.state).length).toBeLessThan(view.state.doc.length);
    manual.pass(300);
    while (manual.runOne(1000));
    expect(syntaxTree(view.state).length).toBe(view.state.doc.length);
  });

  it('parses on up to the visible part while keys come, and no further until they pause', () => {
    const manual = manualSlices();
    // A busy machine: every parse of the editor's own runs out of time after its first step, so
    // that the tree falls short of the visible part.
    let clock = Date.now();
    vi.spyOn(Date, 'now').mockImplementation(() => (clock += 1000));
    const view = viewOf(longNote(300), [language(), parseAhead(manual.slices)]);
    const visible = view.viewport.to;
    view.dispatch({ changes: { from: view.state.doc.length, insert: 'x' } });
    expect(syntaxTree(view.state).length).toBeLessThan(visible);
    manual.pass(100);
    for (let slice = 0; slice < 1000 && syntaxTree(view.state).length < visible; slice += 1) expect(manual.runOne(1000)).toBe(true);
    const reached = syntaxTree(view.state).length;
    expect(reached).toBeGreaterThanOrEqual(visible);
    // Past it, the slices wait for the typing to pause.
    for (let slice = 0; slice < 50; slice += 1) manual.runOne(1000);
    expect(syntaxTree(view.state).length).toBe(reached);
    manual.pass(300);
    while (manual.runOne(1000));
    expect(syntaxTree(view.state).length).toBe(view.state.doc.length);
  });

  it('asks for its slices soon while the tree falls short of the visible part and no key comes, in idle time else', () => {
    const manual = manualSlices();
    // A busy machine: every parse runs out of time after its first step, so that the tree falls
    // short of the visible part (as in a long note opened at its end) for several slices.
    let clock = Date.now();
    vi.spyOn(Date, 'now').mockImplementation(() => (clock += 1000));
    const view = viewOf(longNote(1800), [language(), parseAhead(manual.slices)]);
    expect(syntaxTree(view.state).length).toBeLessThan(view.viewport.to);
    let reachedAt = -1;
    for (let slice = 0; manual.runOne(2); slice += 1) {
      if (reachedAt < 0 && syntaxTree(view.state).length >= view.viewport.to) reachedAt = slice + 1;
    }
    expect(reachedAt).toBeGreaterThan(1);
    expect(manual.asked.slice(0, reachedAt)).toEqual(Array.from({ length: reachedAt }, () => true));
    expect(manual.asked.slice(reachedAt)).not.toContain(true);
    expect(syntaxTree(view.state).length).toBe(view.state.doc.length);

    // A key typed in a note whose tree falls short of the visible part again: idle time.
    manual.asked.length = 0;
    view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: longNote(1800) } });
    expect(syntaxTree(view.state).length).toBeLessThan(view.viewport.to);
    view.dispatch({ changes: { from: view.state.doc.length, insert: 'x' } });
    manual.runOne(2);
    expect(manual.asked).not.toContain(true);
    expect(syntaxTree(view.state).length).toBeLessThan(view.viewport.to);
    // Once the keys pause, soon again.
    manual.pass(300);
    manual.runOne(2);
    expect(manual.asked.at(-1)).toBe(true);
  });

  it('parses no further than 100,000 characters past the visible part of a longer note', () => {
    const manual = manualSlices();
    const view = viewOf(longNote(6000), [language(), parseAhead(manual.slices)]);
    while (manual.runOne(1000));
    const reach = syntaxTree(view.state).length;
    expect(reach).toBeGreaterThanOrEqual(view.viewport.to + 100_000);
    expect(reach).toBeLessThan(view.viewport.to + 110_000);
    expect(reach).toBeLessThan(view.state.doc.length);
  });

  it('stops asking for slices once the tree covers the note, also after a small edit', () => {
    const manual = manualSlices();
    const view = viewOf(longNote(200), [language(), parseAhead(manual.slices)]);
    while (manual.runOne(1000));
    expect(syntaxTree(view.state).length).toBe(view.state.doc.length);
    view.dispatch({ changes: { from: view.state.doc.length, insert: '\n\nmore' } });
    // The language parses a small edit within its transaction.
    expect(syntaxTree(view.state).length).toBe(view.state.doc.length);
    expect(manual.waiting()).toBe(0);
  });

  it.each([
    { case: 'when the editor closes', extensions: () => [language()], close: true },
    { case: 'for an editor without a language', extensions: (): Extension => [], close: false },
  ])('leaves no slice waiting $case', ({ extensions, close }) => {
    const manual = manualSlices();
    const view = viewOf(longNote(6000), [extensions(), parseAhead(manual.slices)]);
    if (close) {
      expect(manual.waiting()).toBe(1);
      view.destroy();
    }
    expect(manual.waiting()).toBe(0);
  });
});
