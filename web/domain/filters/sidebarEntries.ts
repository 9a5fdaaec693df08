// The entries of the saved filters section of the sidebar: the pinned filters in their order, then
// the attached filter when it is not pinned (shown active), each marked active when attached.

export interface SidebarFilterEntry<F> {
  readonly filter: F;
  readonly active: boolean;
}

export function sidebarFilterEntries<F extends { readonly id: string }>(
  pinned: readonly F[],
  all: readonly F[],
  attachedId: string | null,
): SidebarFilterEntry<F>[] {
  const entries = pinned.map((filter) => ({ filter, active: filter.id === attachedId }));
  if (attachedId !== null && !pinned.some((f) => f.id === attachedId)) {
    const extra = all.find((f) => f.id === attachedId);
    if (extra !== undefined) entries.push({ filter: extra, active: true });
  }
  return entries;
}
