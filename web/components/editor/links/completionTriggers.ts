// The three completion triggers, read from the text of the caret's line before the caret.

/** `[[` not yet closed, with a query without brackets: the query starts at `from` (line offset). */
export function linkTrigger(before: string): { readonly from: number; readonly query: string } | null {
  const match = /\[\[([^[\]]*)$/.exec(before);
  if (match === null) return null;
  return { from: match.index + 2, query: match[1] ?? '' };
}

/**
 * A `#` at the line start or after white space, followed by a quoted text (the closing quote may
 * be missing) or a run of letters, digits, `_` and `-`. `from` is the offset of the `#`.
 */
export function tagTrigger(before: string): { readonly from: number; readonly query: string } | null {
  const match = /(^|\s)#("[^"\n]*"?|'[^'\n]*'?|[\p{L}\p{N}_-]*)$/u.exec(before);
  if (match === null) return null;
  const body = match[2] ?? '';
  const quote = body.startsWith('"') || body.startsWith("'") ? body[0] : null;
  let query = body;
  if (quote !== null && quote !== undefined) {
    const close = body.indexOf(quote, 1);
    query = close < 0 ? body.slice(1) : body.slice(1, close);
  }
  return { from: match.index + (match[1] ?? '').length, query: query.trim() };
}

/**
 * An `@` at the line start or after white space: the rest of the line is the task text, or, when it
 * opens with a quotation mark, the text up to the same closing mark (none offers nothing). Blank
 * text offers nothing. `from` is the offset of the `@`.
 */
export function taskTrigger(before: string): { readonly from: number; readonly text: string } | null {
  const match = /(^|\s)@([^\n]*)$/.exec(before);
  if (match === null) return null;
  const rest = match[2] ?? '';
  let text = rest;
  const quote = rest[0];
  if (quote === '"' || quote === "'") {
    const close = rest.indexOf(quote, 1);
    if (close < 0) return null;
    text = rest.slice(1, close);
  }
  if (text.trim() === '') return null;
  return { from: match.index + (match[1] ?? '').length, text };
}

/** A query made only of digits never offers to create a tag. */
export function isDigitsOnly(query: string): boolean {
  return /^\p{N}+$/u.test(query);
}
