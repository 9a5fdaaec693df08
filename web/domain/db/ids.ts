// Checks of ids that callers pass in, before any statement runs, with the calling module's tag.

/** `${tag}: ${what} must be a non-empty string, got …` unless `id` is a non-empty string. */
export function requireId(tag: string, what: string, id: unknown): asserts id is string {
  if (typeof id !== 'string' || id === '') throw new Error(`${tag}: ${what} must be a non-empty string, got ${JSON.stringify(id)}`);
}

/** `${tag}: ids must be a list of ${what}s` unless `ids` is a list of non-empty strings. */
export function requireIds(tag: string, what: string, ids: unknown): asserts ids is readonly string[] {
  if (!Array.isArray(ids)) throw new Error(`${tag}: ids must be a list of ${what}s`);
  for (const id of ids) requireId(tag, what, id);
}

/** The ids without repeats, first occurrence kept. */
export function distinctIds(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}
