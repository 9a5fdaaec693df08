// File paths the data layer builds from a folder the host answered and a name of its own.

/** The folder without its trailing separators ("/" is kept as the root), then "/" and the name. */
export function joinPath(folder: string, name: string): string {
  let end = folder.length;
  while (end > 1 && (folder[end - 1] === '/' || folder[end - 1] === '\\')) end -= 1;
  const base = folder.slice(0, end);
  return base === '/' ? `/${name}` : `${base}/${name}`;
}
