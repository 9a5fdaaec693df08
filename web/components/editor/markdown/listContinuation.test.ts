import { EditorState, type Transaction } from '@codemirror/state';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { listContinuationBackspace, listContinuationEnter } from './listContinuation';
import { markdownState } from './testState';

function press(command: typeof listContinuationEnter, doc: string, caret = doc.length, readOnly = false) {
  const state = markdownState(doc, { caret, extensions: [EditorState.readOnly.of(readOnly)] });
  let result: Transaction | null = null as Transaction | null;
  const handled = command({ state, dispatch: (tr) => (result = tr) });
  return { handled, doc: result?.state.doc.toString() ?? doc, caret: result?.state.selection.main.head ?? caret };
}

describe('list continuation', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['a bullet continues with the same bullet', 'T\n* one', 'T\n* one\n* '],
    ['an ordered item continues with the next number', 'T\n1. one', 'T\n1. one\n2. '],
    ['an open task continues with an open task', 'T\n- [ ] one', 'T\n- [ ] one\n- [ ] '],
    ['an in-progress task continues with an open task and stays in progress', 'T\n- [/] one', 'T\n- [/] one\n- [ ] '],
    ['a done task continues with an open task', 'T\n- [x] one', 'T\n- [x] one\n- [ ] '],
    ['a quote continues', 'T\n> one', 'T\n> one\n> '],
    ['an empty item after a blank line loses its marker', 'T\n- one\n\n- ', 'T\n- one\n\n'],
  ])('Enter: %s', (_name, doc, after) => {
    const result = press(listContinuationEnter, doc);
    expect(result.handled).toBe(true);
    expect(result.doc).toBe(after);
    expect(result.caret).toBe(after.length);
  });

  it('keeps an in-progress marker in a nested item and continues it as an open task', () => {
    expect(press(listContinuationEnter, 'T\n- a\n  - [/] b').doc).toBe('T\n- a\n  - [/] b\n  - [ ] ');
  });

  it('continues an in-progress item when every parse of the editor runs out of time at once', () => {
    const state = markdownState('T\n- a\n  - [/] b');
    // A busy machine: a second passes between any two looks at the clock.
    let now = Date.now();
    vi.spyOn(Date, 'now').mockImplementation(() => (now += 1000));
    let result: Transaction | null = null as Transaction | null;
    expect(listContinuationEnter({ state, dispatch: (tr) => (result = tr) })).toBe(true);
    expect(result?.state.doc.toString()).toBe('T\n- a\n  - [/] b\n  - [ ] ');
  });

  it('Backspace after an in-progress task box clears the marker like an open one', () => {
    const open = press(listContinuationBackspace, 'T\n- [ ] ');
    const inProgress = press(listContinuationBackspace, 'T\n- [/] ');
    expect(open.handled).toBe(true);
    expect(inProgress.handled).toBe(open.handled);
    expect(inProgress.doc.replace('[/]', '[ ]')).toBe(open.doc);
  });

  it('leaves plain lines and read-only editors to others', () => {
    expect(press(listContinuationEnter, 'T\nplain').handled).toBe(false);
    expect(press(listContinuationEnter, 'T\n- one', undefined, true).handled).toBe(false);
  });
});
