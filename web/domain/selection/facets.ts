// The facets of the places that gather several entity kinds (the opened place and the trash): which
// kinds they show, which one is shown first, and what emptying the trash acts on.

import type { ActionEntityKind } from './entityActions';
import { untilCommitted, type WriteProgress } from '../db/writeProgress';

export type FacetKind = ActionEntityKind;

/** Every facet kind in its fixed order. */
export const FACET_KINDS: readonly FacetKind[] = ['note', 'task', 'drawing'];

export interface FacetDescriptor {
  readonly entity: FacetKind;
  /** The place can list this kind at all. */
  readonly structurallyAvailable: boolean;
  /** Something of this kind is there. */
  readonly hasContent: boolean;
}

/**
 * The facet shown on entry: the entry's kind when it is available and has content; else the first
 * available kind with content; else the entry's kind when available; else the first available kind
 * (or the first facet).
 */
export function chooseFirstFacet(facets: readonly FacetDescriptor[], entry: FacetKind): FacetKind | null {
  const entryFacet = facets.find((f) => f.entity === entry);
  if (entryFacet?.structurallyAvailable && entryFacet.hasContent) return entry;
  const withContent = facets.find((f) => f.structurallyAvailable && f.hasContent);
  if (withContent !== undefined) return withContent.entity;
  if (entryFacet?.structurallyAvailable) return entry;
  return (facets.find((f) => f.structurallyAvailable) ?? facets[0])?.entity ?? null;
}

export interface OpenedFacetInput {
  readonly tasksEnabled: boolean;
  readonly drawingsEnabled: boolean;
  readonly openedNoteCount: number;
  readonly openedDrawingCount: number;
}

/** The opened place: notes always; tasks (never available) and drawings only while their sections are on. */
export function openedFacets(input: OpenedFacetInput): FacetDescriptor[] {
  const facets: FacetDescriptor[] = [{ entity: 'note', structurallyAvailable: true, hasContent: input.openedNoteCount > 0 }];
  if (input.tasksEnabled) facets.push({ entity: 'task', structurallyAvailable: false, hasContent: false });
  if (input.drawingsEnabled) facets.push({ entity: 'drawing', structurallyAvailable: true, hasContent: input.openedDrawingCount > 0 });
  return facets;
}

/** Trash counts per kind; null while unknown. */
export type TrashCounts = Readonly<Record<FacetKind, number | null>>;

/** The trash: all three kinds whatever the section settings; an unknown count counts as content. */
export function trashFacets(counts: TrashCounts): FacetDescriptor[] {
  return FACET_KINDS.map((entity) => ({ entity, structurallyAvailable: true, hasContent: counts[entity] !== 0 }));
}

export type EmptyingTarget = { readonly scope: 'all' } | { readonly scope: 'shown'; readonly ids: readonly string[] };

/** "shown" (exactly the listed ids) whenever a filter condition narrows the place, else everything. */
export function emptyingTargets(
  narrowed: boolean,
  listed: Readonly<Record<FacetKind, readonly string[]>>,
): Record<FacetKind, EmptyingTarget> {
  const target = (kind: FacetKind): EmptyingTarget => (narrowed ? { scope: 'shown', ids: [...listed[kind]] } : { scope: 'all' });
  return { note: target('note'), task: target('task'), drawing: target('drawing') };
}

/** How many items each target would delete: the full trash count for "all", the listed ids for "shown". */
export function emptyingCounts(
  targets: Readonly<Record<FacetKind, EmptyingTarget>>,
  counts: Readonly<Record<FacetKind, number>>,
): Record<FacetKind, number> {
  const count = (kind: FacetKind) => {
    const target = targets[kind];
    return target.scope === 'all' ? counts[kind] : target.ids.length;
  };
  return { note: count('note'), task: count('task'), drawing: count('drawing') };
}

/** Empties one kind: every trashed item, or only the given ids; says when its purge has committed. */
export type TrashEmptier = (ids: readonly string[] | undefined, progress: WriteProgress) => Promise<unknown>;

/**
 * Empties the selected kinds in the order note, task, drawing, each once the one before has
 * committed (the lists' re-reads go on meanwhile). A kind that fails is logged and the others still
 * run; answers the kinds that failed, once every purge has committed or failed.
 */
export async function emptySelectedKinds(
  selected: ReadonlySet<FacetKind>,
  targets: Readonly<Record<FacetKind, EmptyingTarget>>,
  emptiers: Readonly<Record<FacetKind, TrashEmptier>>,
  log: (message: string, error: unknown) => void = (message, error) => console.error(message, error),
): Promise<FacetKind[]> {
  const failed: FacetKind[] = [];
  for (const kind of FACET_KINDS) {
    if (!selected.has(kind)) continue;
    const target = targets[kind];
    try {
      await untilCommitted((progress) => emptiers[kind](target.scope === 'shown' ? target.ids : undefined, progress));
    } catch (error) {
      log(`[trash place] failed to clear the ${kind} trash`, error);
      failed.push(kind);
    }
  }
  return failed;
}

/** The names of the failed kinds joined for "Failed to clear: {{entities}} — please try again.". */
export function failedEntitiesText(failed: readonly FacetKind[], nameOf: (kind: FacetKind) => string): string {
  return failed.map(nameOf).join(', ');
}
