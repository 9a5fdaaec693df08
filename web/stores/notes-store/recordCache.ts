// What the notes store keeps by note id: the records it read, and the entries of the list it shows.
// A save changes one or two entries of a list that can hold 100,000, and each state must stay a
// value of its own: copying the whole map on every change cost up to 90 ms a save. The cache is a
// large map shared by successive states plus a small map of the changes made since; once the
// changes have grown, they are folded into a new large map.

import type { NoteRecord } from './types';

export interface RecordCache<T extends { readonly id: string } = NoteRecord> {
  /** Values by id, never changed once made (shared by the states that came after it). */
  readonly base: ReadonlyMap<string, T>;
  /** What changed since the base: a value, or null for one dropped. */
  readonly recent: ReadonlyMap<string, T | null>;
}

/** How many changes stay beside the base before a fold copies them into a new one. */
export const RECENT_LIMIT = 256;

export const EMPTY_RECORD_CACHE: RecordCache = { base: new Map(), recent: new Map() };

/** The record of `id`, or undefined. */
export function cacheGet<T extends { readonly id: string }>(cache: RecordCache<T>, id: string): T | undefined {
  const recent = cache.recent.get(id);
  if (recent !== undefined) return recent ?? undefined;
  return cache.base.get(id);
}

/** The cache with `put` records in and the `drop` ids out; the same cache when nothing changes. */
export function cacheWith<T extends { readonly id: string }>(
  cache: RecordCache<T>,
  put: Iterable<T>,
  drop: Iterable<string> = [],
): RecordCache<T> {
  // The changes go into a copy of the small map; once they outgrow it, into a copy of the large one
  // (a whole list of 100,000 records is put once, not gathered first and copied after).
  let recent: Map<string, T | null> | null = null;
  let base: Map<string, T> | null = null;
  const change = (id: string, record: T | null) => {
    if (base !== null) {
      if (record === null) base.delete(id);
      else base.set(id, record);
      return;
    }
    recent ??= new Map(cache.recent);
    recent.set(id, record);
    if (recent.size > RECENT_LIMIT) {
      base = folded(cache.base, recent);
      recent = null;
    }
  };
  for (const record of put) {
    if (cacheGet(cache, record.id) !== record) change(record.id, record);
  }
  for (const id of drop) {
    if (cacheGet(cache, id) !== undefined) change(id, null);
  }
  if (base !== null) return { base, recent: new Map() };
  if (recent === null) return cache;
  return { base: cache.base, recent };
}

/**
 * The cache with only the ids `keep` answers true for; the same cache when it keeps them all. When
 * most go (a list of 100,000 notes moved to the trash), those that stay make a new cache: dropping
 * the others one by one from a copy of the whole cost more than the rest of the change.
 */
export function cacheKeeping<T extends { readonly id: string }>(cache: RecordCache<T>, keep: (id: string) => boolean): RecordCache<T> {
  const kept: string[] = [];
  const dropped: string[] = [];
  for (const id of cachedIds(cache)) (keep(id) ? kept : dropped).push(id);
  if (dropped.length <= kept.length) return cacheWith(cache, [], dropped);
  const base = new Map<string, T>();
  for (const id of kept) base.set(id, cacheGet(cache, id)!);
  return { base, recent: new Map() };
}

/** The ids the cache holds a record for. */
export function cachedIds<T extends { readonly id: string }>(cache: RecordCache<T>): string[] {
  const ids: string[] = [];
  for (const id of cache.base.keys()) {
    if (cache.recent.get(id) !== null) ids.push(id);
  }
  for (const [id, record] of cache.recent) {
    if (record !== null && !cache.base.has(id)) ids.push(id);
  }
  return ids;
}

function folded<T>(base: ReadonlyMap<string, T>, changes: ReadonlyMap<string, T | null>): Map<string, T> {
  const next = new Map(base);
  for (const [id, record] of changes) {
    if (record === null) next.delete(id);
    else next.set(id, record);
  }
  return next;
}

/** A cache that holds exactly the values given (a whole list's index by id). */
export function cacheOf<T extends { readonly id: string }>(values: readonly T[]): RecordCache<T> {
  return { base: new Map(values.map((value) => [value.id, value] as const)), recent: new Map() };
}
