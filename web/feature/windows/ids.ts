// Entity ids become window labels, page URLs and window titles. Only ids made of letters, digits,
// "-" and "_" (at most 128 of them, as the host's own label check allows) go that far: an id that
// could act as a path ("../x", "a/b") or as script or markup ("<img …>", "javascript:…") is refused
// and logged before anything is built from it.

const SAFE_ENTITY_ID = /^[A-Za-z0-9_-]{1,128}$/;

/** True for an id a window label, URL or file name may carry. */
export function isSafeEntityId(id: unknown): id is string {
  return typeof id === 'string' && SAFE_ENTITY_ID.test(id);
}

/** An id refused before it became a window label, a URL parameter or a title. */
export class UnsafeWindowIdError extends Error {
  override readonly name = 'UnsafeWindowIdError';
  readonly id: unknown;

  constructor(id: unknown, where: string) {
    super(`${where}: refusing the entity id ${describeId(id)}`);
    this.id = id;
  }
}

/** The id as a short, printable text for a log line (never the raw value). */
export function describeId(id: unknown): string {
  if (typeof id !== 'string') return `of type ${id === null ? 'null' : typeof id}`;
  const shown = id.length > 60 ? `${id.slice(0, 60)}…` : id;
  return JSON.stringify(shown);
}

/** Answers the id when it is safe; else logs "[windows] …" and throws `UnsafeWindowIdError`. */
export function requireSafeEntityId(id: unknown, where: string): string {
  if (isSafeEntityId(id)) return id;
  const error = new UnsafeWindowIdError(id, where);
  console.error(`[windows] ${error.message}`);
  throw error;
}
