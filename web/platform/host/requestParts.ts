// A long request's text, written and handed to the host in parts. Writing a megabyte of text as
// JSON and handing it to the host each cost the page's thread tens of milliseconds (a note's whole
// text goes with every save), and a key that comes meanwhile waits for both; in parts of about
// `PART_LENGTH` UTF-16 units, each written in a task of its own, keys come between them. The host
// joins the parts (src/framework/core/request_parts.h) into the text `JSON.stringify` would write.

/** About how long a part is, in UTF-16 units. */
export const PART_LENGTH = 65_536;

/** What starts a part; a whole request starts with `{`. */
export const PART_PREFIX = 'part:';

/**
 * A request's JSON text as a list: text as it is, and strings too long to write in one go, whose
 * JSON (quotes included) is written piece by piece.
 */
type Segment = string | { readonly long: string };

export interface LongRequest {
  readonly segments: readonly Segment[];
  /** The text's length at least (its long strings unescaped), for a limit to refuse it early. */
  readonly minLength: number;
}

type Skipped = undefined | ((...args: never[]) => unknown) | symbol;
const skipped = (value: unknown): value is Skipped => value === undefined || typeof value === 'function' || typeof value === 'symbol';

function holdsLong(value: unknown): boolean {
  if (typeof value === 'string') return value.length > PART_LENGTH;
  if (typeof value !== 'object' || value === null) return false;
  if (Array.isArray(value)) return value.some(holdsLong);
  if (typeof (value as { toJSON?: unknown }).toJSON === 'function') return false;
  return Object.values(value).some(holdsLong);
}

/** The JSON of `value` as segments; the parts holding no long string are written at once. */
function writeSegments(value: unknown, out: Segment[]): void {
  if (!holdsLong(value)) {
    out.push(JSON.stringify(value) ?? 'null');
  } else if (typeof value === 'string') {
    out.push({ long: value });
  } else if (Array.isArray(value)) {
    out.push('[');
    value.forEach((item: unknown, index) => {
      if (index > 0) out.push(',');
      writeSegments(skipped(item) ? null : item, out);
    });
    out.push(']');
  } else {
    let first = true;
    out.push('{');
    for (const [key, item] of Object.entries(value as object)) {
      if (skipped(item)) continue;
      out.push(`${first ? '' : ','}${JSON.stringify(key)}:`);
      first = false;
      writeSegments(item, out);
    }
    out.push('}');
  }
}

/**
 * The request `{"id","cmd","args"}`: its whole text when it is short, else its text to be written
 * and sent in parts. Throws what `JSON.stringify` throws for arguments that are not JSON.
 */
export function requestText(id: number, cmd: string, args: Record<string, unknown>): string | LongRequest {
  const head = `{"id":${id},"cmd":${JSON.stringify(cmd)},"args":`;
  if (!holdsLong(args)) {
    const text = `${head}${JSON.stringify(args)}}`;
    return text.length <= 2 * PART_LENGTH ? text : { segments: [text], minLength: text.length };
  }
  const segments: Segment[] = [head];
  writeSegments(args, segments);
  segments.push('}');
  const minLength = segments.reduce((sum, s) => sum + (typeof s === 'string' ? s.length : s.long.length + 2), 0);
  return { segments, minLength };
}

const isHighSurrogate = (code: number) => code >= 0xd800 && code <= 0xdbff;

/** Where a piece of `text` from `start` ends: about `length` on, never between a surrogate pair. */
function pieceEnd(text: string, start: number, length: number): number {
  const end = Math.min(text.length, start + Math.max(1, length));
  if (end === text.length || !isHighSurrogate(text.charCodeAt(end - 1))) return end;
  return end - 1 > start ? end - 1 : end + 1;
}

/**
 * The request's text in parts of about `PART_LENGTH` units, each written when it is asked for;
 * joined they are the text `JSON.stringify` gives. No part ends between a surrogate pair, so each
 * is well-formed text on its own.
 */
export function* requestParts(request: LongRequest, partLength = PART_LENGTH): Generator<string, void, undefined> {
  let part: string[] = [];
  let size = 0;
  const add = (piece: string) => {
    part.push(piece);
    size += piece.length;
  };
  const full = () => size >= partLength;
  const take = () => {
    const text = part.join('');
    part = [];
    size = 0;
    return text;
  };
  for (const segment of request.segments) {
    const text = typeof segment === 'string' ? segment : segment.long;
    if (typeof segment !== 'string') add('"');
    for (let start = 0; start < text.length;) {
      const end = pieceEnd(text, start, partLength - size);
      const piece = text.slice(start, end);
      add(typeof segment === 'string' ? piece : JSON.stringify(piece).slice(1, -1));
      start = end;
      if (full()) yield take();
    }
    if (typeof segment !== 'string') add('"');
  }
  if (size > 0) yield take();
}
