// Texts that repeat across many rows (a device's id, a colour's key) kept once: every row of a read
// brings its own copy of each value, and a list of 100,000 notes would otherwise hold 100,000
// copies of the same few device ids in the page's memory.

/** More distinct texts than this are not kept: the values this is for have a handful. */
const MAX_SHARED = 256;

const shared = new Map<string, string>();

/** The one kept instance of `value` (the same text), or `value` itself once many are kept. */
export function sharedText(value: string): string {
  const kept = shared.get(value);
  if (kept !== undefined) return kept;
  if (shared.size < MAX_SHARED) shared.set(value, value);
  return value;
}
