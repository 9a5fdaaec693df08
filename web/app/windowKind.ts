// Every window loads index.html; its URL parameters say which window it is.

export type WindowKind = 'main' | 'note' | 'drawing';

/** `?note=<id>` is a note window, `?drawing=<id>` a drawing window (note first), else main. */
export function windowKindFromSearch(search: string): WindowKind {
  const params = new URLSearchParams(search);
  if (params.get('note')) return 'note';
  if (params.get('drawing')) return 'drawing';
  return 'main';
}
