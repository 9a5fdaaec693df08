// Blank drawings created from the drawings place whose panel has not opened them yet; the panel
// takes its id when it mounts and then starts in edit mode. One set per page.

export interface JustCreatedDrawings {
  add(id: string): void;
  /** Removes the id, answering whether it was there. */
  take(id: string): boolean;
  has(id: string): boolean;
}

export function createJustCreatedDrawings(): JustCreatedDrawings {
  const ids = new Set<string>();
  return {
    add: (id) => void ids.add(id),
    take: (id) => ids.delete(id),
    has: (id) => ids.has(id),
  };
}

export const justCreatedDrawings: JustCreatedDrawings = createJustCreatedDrawings();
