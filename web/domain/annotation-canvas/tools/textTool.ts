// Text: the size of the open field and what committing it changes.

import type { AnnotationStyle } from '../../drawings/annotations';
import type { TextEditorState } from '../types';

/** The field's box in drawing pixels for a drawing of W × H, font size s and the current value. */
export function textFieldBox(W: number, H: number, x: number, y: number, s: number, value: string): { width: number; height: number } {
  const lines = value.split('\n');
  const longest = Math.max(1, ...lines.map((line) => [...line].length));
  const count = Math.max(1, lines.length);
  return {
    width: Math.min(Math.max(W - x - 4, 3 * s), Math.max(6 * s, 0.62 * s * longest + s)),
    height: Math.min(Math.max(H - y - 4, 1.8 * s), 1.3 * s * count + 0.7 * s),
  };
}

export type TextCommit =
  | { readonly kind: 'none' }
  | {
      readonly kind: 'add';
      readonly id: string;
      readonly x: number;
      readonly y: number;
      readonly style: AnnotationStyle;
      readonly text: string;
    }
  | { readonly kind: 'update'; readonly id: string; readonly oldText: string | null; readonly text: string };

/**
 * What closing the field with a commit does: a blank value changes nothing; a new field adds a
 * text annotation; an existing one changes only when the trimmed text differs from the stored one.
 */
export function commitTextField(field: TextEditorState, storedText: string | null): TextCommit {
  const text = field.value.trim();
  if (text === '') return { kind: 'none' };
  if (field.isNew) return { kind: 'add', id: field.id, x: field.x, y: field.y, style: field.style, text };
  if (text === storedText) return { kind: 'none' };
  return { kind: 'update', id: field.id, oldText: storedText, text };
}
