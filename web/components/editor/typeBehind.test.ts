// @vitest-environment jsdom
import { closeBrackets } from '@codemirror/autocomplete';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { expect, it } from 'vitest';
import type { HeldKey } from '../kit/heldKeys';
import { typeBehind } from './typeBehind';

const keys = (...names: string[]): HeldKey[] => names.map((key) => ({ key, code: '', shiftKey: false }));

it.each([
  ['plain keys at the caret', 'Before|', keys(' ', 'a', 'n', 'd'), 'Before and'],
  ['Enter and Backspace', 'Title|', keys('Enter', 'x', 'y', 'Backspace'), 'Title\nx'],
  ['keys inside the text, with the input handlers', 'ab| cd', keys('('), 'ab() cd'],
])('%s go into the note left behind', (_name, marked, typed, expected) => {
  const caret = marked.indexOf('|');
  const seen: boolean[] = [];
  const muted = { current: false };
  const state = EditorState.create({
    doc: marked.replace('|', ''),
    selection: { anchor: caret },
    extensions: [closeBrackets(), EditorView.updateListener.of(() => seen.push(muted.current))],
  });
  const after = typeBehind(state, typed, muted);
  expect(after.doc.toString()).toBe(expected);
  // Every change was made while muted, and the flag is down again.
  expect(seen.length).toBeGreaterThan(0);
  expect([seen.every(Boolean), muted.current]).toEqual([true, false]);
});
