/**
 * The Latin letter of a key press: the key itself when it is ASCII, else the letter of the physical
 * key ("KeyF" gives "f"), so shortcuts also work in a Cyrillic layout.
 */
export function latinKey(event: { key: string; code: string }): string {
  if (event.key.length === 1 && event.key.charCodeAt(0) < 128) return event.key.toLowerCase();
  const match = /^Key([A-Z])$/.exec(event.code);
  return match?.[1]?.toLowerCase() ?? event.key.toLowerCase();
}

/** Ctrl+F (Cmd+F on macOS), without Alt or Shift, in any layout. */
export function isFindShortcut(
  event: { key: string; code: string; ctrlKey: boolean; metaKey: boolean; altKey: boolean; shiftKey: boolean },
  mac: boolean,
): boolean {
  if (event.altKey || event.shiftKey) return false;
  if (!(mac ? event.metaKey : event.ctrlKey)) return false;
  return latinKey(event) === 'f';
}
