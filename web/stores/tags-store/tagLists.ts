// The per-entity tag maps: lists keep their identity while their content stays the same, so views
// that hold them do not redraw.

import type { Tag, TagEntityKind, TagsByEntityId, TagsState } from './types';

/** The shared empty list of each kind, for ids read without tags. */
export const NO_TAGS: Readonly<Record<TagEntityKind, readonly Tag[]>> = { note: [], task: [], drawing: [] };

export const MAP_FIELD = {
  note: 'noteTagsByNoteId',
  task: 'taskTagsByTaskId',
  drawing: 'drawingTagsByDrawingId',
} as const satisfies Record<TagEntityKind, keyof TagsState>;

/** Same length and the same id and name at every position. */
function sameTags(a: readonly Tag[], b: readonly Tag[]): boolean {
  return a.length === b.length && a.every((tag, i) => tag.id === b[i]?.id && tag.name === b[i]?.name);
}

/**
 * The map with the read lists of the requested ids (the kind's empty list for an id read without
 * tags); the same map object when no entry changed.
 */
export function mergeTagLists(
  map: TagsByEntityId,
  requested: readonly string[],
  read: ReadonlyMap<string, readonly Tag[]>,
  empty: readonly Tag[],
): TagsByEntityId {
  let next: Map<string, readonly Tag[]> | null = null;
  for (const id of requested) {
    const list = read.get(id) ?? empty;
    const held = (next ?? map).get(id);
    if (held !== undefined && (held === list || sameTags(held, list))) continue;
    next ??= new Map(map);
    next.set(id, list);
  }
  return next ?? map;
}

/** The distinct ids, in first-seen order. */
export function distinctIds(ids: readonly string[]): string[] {
  return [...new Set(ids)];
}
