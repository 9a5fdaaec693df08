// Table rows as monospace columns: where each row's unescaped pipes stand, how much padding each
// pipe needs so that the pipes of all rows line up, and which rows can never line up.

/** Offsets of the unescaped `|` characters of a row (a backslash escapes the next character). */
export function pipeOffsets(text: string): number[] {
  const offsets: number[] = [];
  for (let i = 0; i < text.length; i += 1) {
    const ch = text.charCodeAt(i);
    if (ch === 0x5c) i += 1;
    else if (ch === 0x7c) offsets.push(i);
  }
  return offsets;
}

const WIDE_RANGES: readonly (readonly [number, number])[] = [
  [0x1100, 0x115f],
  [0x2e80, 0xa4cf],
  [0xa960, 0xa97f],
  [0xac00, 0xd7a3],
  [0xf900, 0xfaff],
  [0xfe30, 0xfe6f],
  [0xff00, 0xffef],
  [0x2600, 0x27bf],
];

const EMOJI_PRESENTATION = /\p{Emoji_Presentation}/u;
const MARK_OR_FORMAT = /[\p{M}\p{Cf}]/u;
const CYRILLIC = /\p{Script=Cyrillic}/u;
/** Printable Latin, Latin-1 (no soft hyphen), Latin extensions and basic Cyrillic: never wide. */
const NARROW_ONLY = /^[\x20-\x7e\u00a0-\u00ac\u00ae-\u02ff\u0400-\u0482\u048a-\u04ff]*$/;

/**
 * Whether a row can never be drawn as monospace columns: it holds a tab, a wide (East Asian or
 * symbol) character, an emoji, a character outside the basic plane, a combining mark or format
 * character, or a Cyrillic letter outside the basic Cyrillic block.
 */
export function wideTableRow(text: string): boolean {
  if (NARROW_ONLY.test(text)) return false;
  for (const char of text) {
    const code = char.codePointAt(0) ?? 0;
    if (code === 0x09 || code > 0xffff) return true;
    if (WIDE_RANGES.some(([from, to]) => code >= from && code <= to)) return true;
    if (EMOJI_PRESENTATION.test(char) || MARK_OR_FORMAT.test(char)) return true;
    if (CYRILLIC.test(char) && (code < 0x0400 || code > 0x04ff)) return true;
  }
  return false;
}

/** One row of a table, as far as alignment goes. */
export interface TableRow {
  readonly text: string;
  /** The row can never line up (see `wideTableRow`). */
  readonly wide: boolean;
}

export interface TableAlignment {
  /** Per row, per pipe (in the row's order): the padding in characters put before that pipe. */
  readonly paddings: readonly (readonly number[])[];
  /** The widest aligned row in characters; Infinity when some row is wide. */
  readonly width: number;
}

/**
 * Column targets: pipe k of every row moves to the largest, over all rows, of (target of pipe
 * k−1 + the row's own distance from pipe k−1 to pipe k); pipe 0 to the largest first-pipe offset.
 * Each pipe is padded by what its row still lacks after the paddings before it in the row.
 */
export function alignTableRows(rows: readonly TableRow[]): TableAlignment {
  const pipes = rows.map((row) => pipeOffsets(row.text));
  const targets: number[] = [];
  const columns = Math.max(0, ...pipes.map((p) => p.length));
  for (let k = 0; k < columns; k += 1) {
    let target = 0;
    for (const own of pipes) {
      const at = own[k];
      if (at === undefined) continue;
      const previous = own[k - 1];
      const wanted = k === 0 || previous === undefined ? at : (targets[k - 1] ?? 0) + (at - previous);
      target = Math.max(target, wanted);
    }
    targets.push(target);
  }
  let width = 0;
  const paddings = rows.map((row, r) => {
    const own = pipes[r] ?? [];
    let added = 0;
    const rowPaddings = own.map((at, k) => {
      const padding = Math.max(0, (targets[k] ?? 0) - at - added);
      added += padding;
      return padding;
    });
    width = Math.max(width, row.text.length + added);
    return rowPaddings;
  });
  return { paddings, width: rows.some((row) => row.wide) ? Infinity : width };
}

const TABLE_LINE_START = /^\s*>?\s*\|/;

/** A line of a pipe paragraph: at least two unescaped pipes, or a `|` after an optional `>`. */
function isPipeTableLine(text: string): boolean {
  return TABLE_LINE_START.test(text) || pipeOffsets(text).length >= 2;
}

/** A paragraph drawn as a table: at least two lines, each of them a pipe line. */
export function isPipeTableParagraph(lines: readonly string[]): boolean {
  return lines.length >= 2 && lines.every(isPipeTableLine);
}
