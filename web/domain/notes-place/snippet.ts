// What a card or row shows of a note's text: the body after the title line, and the search
// snippet with the title line cut off (the store cuts it when the snippet is read).

import { plainRuns, plainText } from '../markdown';
import type { SnippetPart } from '../search';

/** The content after its first line (empty when there is no second line). */
export function bodyOf(content: string): string {
  const newline = content.indexOf('\n');
  return newline < 0 ? '' : content.slice(newline + 1);
}

/** The body as a card or row shows it: its plain text, without the markup, trimmed. */
export function plainBodyOf(content: string): string {
  return plainText(bodyOf(content)).trim();
}

/**
 * The text of a card's or row's body: the plain body, the empty text when there is none, and one
 * blank line while the preview is still being read (the same height as the empty text's line).
 */
export function cardBodyText(body: string | null, emptyText: string): string {
  if (body === null) return '\u00a0';
  return body !== '' ? body : emptyText;
}

/**
 * A body snippet (its title line already cut off, `trimmedBodySnippet`) as a card or row shows it:
 * the markup taken out, the matches staying on their characters; null when no matched text remains.
 */
export function plainSnippet(parts: readonly SnippetPart[]): SnippetPart[] | null {
  const plain = plainRuns(parts);
  return plain.some((p) => p.matched && p.text !== '') ? plain : null;
}

/**
 * The body snippet with the title line cut off: when the joined snippet text and the content
 * start alike, the first min(title-line length, snippet length) characters are dropped across the
 * parts. The trimmed snippet is used only when a matched run remains; otherwise null.
 */
export function trimmedBodySnippet(parts: readonly SnippetPart[], content: string): SnippetPart[] | null {
  if (parts.length === 0) return null;
  const joined = parts.map((p) => p.text).join('');
  const titleLine = content.split('\n', 1)[0] ?? '';
  let drop = 0;
  if (titleLine !== '' && content.startsWith(joined.slice(0, Math.min(joined.length, titleLine.length)))) {
    drop = Math.min(titleLine.length, joined.length);
  }
  const out: SnippetPart[] = [];
  for (const part of parts) {
    if (drop >= part.text.length) {
      drop -= part.text.length;
      continue;
    }
    out.push({ text: part.text.slice(drop), matched: part.matched });
    drop = 0;
  }
  return out.some((p) => p.matched && p.text !== '') ? out : null;
}
