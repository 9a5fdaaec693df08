// Window labels of satellite windows: "note-{id}" and "drawing-{id}".

import type { TabKind, TabRef } from '../../domain/workspace';
import { isSafeEntityId, requireSafeEntityId } from './ids';

const PREFIXES: readonly (readonly [string, TabKind])[] = [
  ['note-', 'note'],
  ['drawing-', 'drawing'],
];

/** "note-{id}" or "drawing-{id}"; an unsafe id is logged and refused (`UnsafeWindowIdError`). */
export function windowLabelOf(ref: TabRef): string {
  return `${ref.kind}-${requireSafeEntityId(ref.id, 'window label')}`;
}

/**
 * The ref of a satellite window's label; null for "main", "capture", a bare prefix, or a label
 * whose id is not one a window could carry.
 */
export function refFromWindowLabel(label: string): TabRef | null {
  for (const [prefix, kind] of PREFIXES) {
    if (!label.startsWith(prefix)) continue;
    const id = label.slice(prefix.length);
    return isSafeEntityId(id) ? { kind, id } : null;
  }
  return null;
}
