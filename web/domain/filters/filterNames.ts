// Names of saved filters: trimmed, and unique among the filters ignoring letter case.

/** The other filter whose name equals `name` ignoring case and surrounding spaces, if any. */
export function nameTakenBy<T extends { readonly id: string; readonly name: string }>(
  filters: readonly T[],
  name: string,
  exceptId: string | null = null,
): T | undefined {
  const wanted = name.trim().toLocaleLowerCase();
  if (wanted === '') return undefined;
  return filters.find((f) => f.id !== exceptId && f.name.trim().toLocaleLowerCase() === wanted);
}

export type NameVerdict = 'empty' | 'duplicate' | 'ok';

export function checkFilterName(
  filters: readonly { readonly id: string; readonly name: string }[],
  name: string,
  exceptId: string | null = null,
): NameVerdict {
  if (name.trim() === '') return 'empty';
  return nameTakenBy(filters, name, exceptId) === undefined ? 'ok' : 'duplicate';
}

/** The filters whose name contains the search text, ignoring case; all of them for a blank text. */
export function filtersMatching<T extends { readonly name: string }>(filters: readonly T[], search: string): T[] {
  const wanted = search.trim().toLocaleLowerCase();
  if (wanted === '') return [...filters];
  return filters.filter((f) => f.name.toLocaleLowerCase().includes(wanted));
}
