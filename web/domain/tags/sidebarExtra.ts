// The extra sidebar entry of the tags and colours sections: a single chosen tag (or colour) that is
// not pinned stands after the pinned ones while the sidebar's scope is what the list shows.

export function sidebarExtraId(scopeActive: boolean, selected: readonly string[], pinnedIds: readonly string[]): string | null {
  if (!scopeActive || selected.length !== 1) return null;
  const id = selected[0] ?? null;
  return id !== null && !pinnedIds.includes(id) ? id : null;
}

/** An entry is highlighted while the scope is active and its id is chosen. */
export function sidebarEntryActive(scopeActive: boolean, selected: readonly string[], id: string): boolean {
  return scopeActive && selected.includes(id);
}
