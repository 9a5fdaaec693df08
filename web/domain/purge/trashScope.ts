// Which trashed rows a trash list holds: every trashed entity of one kind, or the trashed tasks of
// one note.

import type { SqlValue } from '../../platform/adapter/types';
import type { EntityKind } from '../db/entityKind';

export interface TrashScope {
  readonly kind: EntityKind;
  /** The owning note: narrows the scope to that note's trashed tasks. */
  readonly parentId?: string | null;
}

/** What one permanent deletion removed. */
export interface PurgeTarget {
  readonly id: string;
  readonly kind: EntityKind;
}

const PURGEABLE_KINDS: ReadonlySet<string> = new Set(['note', 'task', 'drawing']);

export function isPurgeableKind(kind: unknown): kind is EntityKind {
  return typeof kind === 'string' && PURGEABLE_KINDS.has(kind);
}

export interface TrashScopeSql {
  readonly sql: string;
  readonly params: SqlValue[];
}

/** "kind = ? AND is_deleted = 1", with "AND parent_id = ?" for one note's tasks. */
export function trashScopeSql(scope: TrashScope): TrashScopeSql {
  if (!isPurgeableKind(scope?.kind)) {
    throw new Error(`domain/purge: unknown trash kind ${JSON.stringify(scope?.kind)} — expected "note", "task" or "drawing"`);
  }
  const parentId = scope.parentId;
  if (parentId === undefined || parentId === null) {
    return { sql: 'kind = ? AND is_deleted = 1', params: [scope.kind] };
  }
  if (typeof parentId !== 'string') {
    throw new Error(`domain/purge: the trash scope's parentId must be a text, got ${JSON.stringify(parentId)}`);
  }
  return { sql: 'kind = ? AND is_deleted = 1 AND parent_id = ?', params: [scope.kind, parentId] };
}
