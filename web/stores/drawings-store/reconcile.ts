// Keeping the identity of what did not change: a freshly read record, list or map replaces the
// held one only when it differs, so views re-render only for what really changed.

import type { DrawingAnnotation } from '../../domain/drawings';
import type { DrawingRecord } from './types';

function sameDrawingRecord(a: DrawingRecord, b: DrawingRecord): boolean {
  return (
    a.id === b.id &&
    a.title === b.title &&
    a.hasBackdrop === b.hasBackdrop &&
    a.background === b.background &&
    a.width === b.width &&
    a.height === b.height &&
    a.isPinned === b.isPinned &&
    a.isArchived === b.isArchived &&
    a.isDeleted === b.isDeleted &&
    a.updatedAt === b.updatedAt &&
    a.localSeq === b.localSeq
  );
}

export function reconcileRecord(held: DrawingRecord | undefined, fresh: DrawingRecord): DrawingRecord {
  return held !== undefined && sameDrawingRecord(held, fresh) ? held : fresh;
}

/** The fresh list with held records for equal members; the held list itself when nothing changed or moved. */
export function reconcileList(
  held: readonly DrawingRecord[],
  fresh: readonly DrawingRecord[],
  known: ReadonlyMap<string, DrawingRecord>,
): readonly DrawingRecord[] {
  const heldById = new Map(held.map((record) => [record.id, record] as const));
  const next = fresh.map((record) => reconcileRecord(heldById.get(record.id) ?? known.get(record.id), record));
  if (next.length === held.length && next.every((record, index) => record === held[index])) return held;
  return next;
}

export function sameAnnotationList(a: readonly DrawingAnnotation[], b: readonly DrawingAnnotation[]): boolean {
  if (a.length !== b.length) return false;
  return a.every((x, index) => {
    const y = b[index]!;
    return x.id === y.id && x.z === y.z && x.isDeleted === y.isDeleted && x.updatedAt === y.updatedAt && x.localSeq === y.localSeq;
  });
}

/** The map with the entries set; the same map when no entry changed (`same` tells equal values). */
export function mergeEntries<V>(
  map: ReadonlyMap<string, V>,
  entries: Iterable<readonly [string, V]>,
  same: (a: V, b: V) => boolean = Object.is,
): ReadonlyMap<string, V> {
  let next: Map<string, V> | null = null;
  for (const [key, value] of entries) {
    const current = (next ?? map).get(key);
    if (current !== undefined && (current === value || same(current, value))) continue;
    next ??= new Map(map);
    next.set(key, value);
  }
  return next ?? map;
}

/** The map without the keys; the same map when none was there. */
export function withoutKeys<V>(map: ReadonlyMap<string, V>, keys: readonly string[]): ReadonlyMap<string, V> {
  if (!keys.some((key) => map.has(key))) return map;
  const next = new Map(map);
  for (const key of keys) next.delete(key);
  return next;
}

/** The list without the ids; the same list when none was there. */
export function listWithout(list: readonly DrawingRecord[], ids: readonly string[]): readonly DrawingRecord[] {
  const gone = new Set(ids);
  return list.some((record) => gone.has(record.id)) ? list.filter((record) => !gone.has(record.id)) : list;
}
