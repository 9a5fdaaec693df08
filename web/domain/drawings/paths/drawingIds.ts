// A drawing id reaches a file name only when it is one plain file-name component: letters, digits
// and "-", at most `MAX_DRAWING_ID_LENGTH` characters. Ids come from the database, window URLs and
// event payloads; anything else (separators, dots, control characters, a huge text) could name a
// file outside the drawing's own, so it is treated as a drawing that does not exist.

const MAX_DRAWING_ID_LENGTH = 64;

const PLAIN_ID = /^[A-Za-z0-9-]+$/;

export function isPlainDrawingId(id: unknown): id is string {
  return typeof id === 'string' && id.length > 0 && id.length <= MAX_DRAWING_ID_LENGTH && PLAIN_ID.test(id);
}

/** The id when it is plain; otherwise null, with a console warning that names `context`. */
export function plainDrawingIdOrNull(id: unknown, context: string): string | null {
  if (isPlainDrawingId(id)) return id;
  const shown = typeof id === 'string' ? JSON.stringify(id.length > 100 ? `${id.slice(0, 100)}…` : id) : String(id);
  console.warn(`${context}: drawing id ${shown} is not a plain file name — treated as a missing drawing`);
  return null;
}
