// Which mounted panels to unmount when more are mounted than the limit allows.

import type { EvictionInput } from './types';

/**
 * The identities to evict: hidden unprotected panels first, least recently used first, then
 * visible ones other than the active group's visible panel, until the excess is reached.
 */
export function selectEvictedPanels(input: EvictionInput): Set<string> {
  const evicted = new Set<string>();
  const excess = input.descriptors.length - input.maxMounted;
  if (!(excess > 0)) return evicted;
  const age = new Map(input.lruOrder.map((identity, index) => [identity, index] as const));
  const ageOf = (identity: string) => age.get(identity) ?? Number.POSITIVE_INFINITY;
  const oldestFirst = (list: typeof input.descriptors) => [...list].sort((a, b) => ageOf(b.identity) - ageOf(a.identity) || 0);
  const unprotected = input.descriptors.filter((panel) => !input.isProtected(panel.identity));
  const hidden = oldestFirst(unprotected.filter((panel) => !panel.visible));
  const visible = oldestFirst(unprotected.filter((panel) => panel.visible && panel.identity !== input.activeVisibleIdentity));
  for (const panel of [...hidden, ...visible]) {
    if (evicted.size >= excess) break;
    evicted.add(panel.identity);
  }
  return evicted;
}
