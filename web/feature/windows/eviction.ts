// Which satellite window makes room when the ceiling of open windows is reached.

import { tabKey, type TabRef } from '../../domain/workspace';

/**
 * Candidates missing from the MRU order go first (the one with the smallest "{kind}:{id}" key);
 * otherwise the least recently used candidate. Nothing without candidates.
 */
export function pickEvictionCandidate(candidates: readonly TabRef[], mruOrder: readonly TabRef[]): TabRef | undefined {
  if (candidates.length === 0) return undefined;
  const ordered = new Set(mruOrder.map(tabKey));
  const unordered = candidates.filter((ref) => !ordered.has(tabKey(ref)));
  if (unordered.length > 0) {
    return unordered.reduce((best, ref) => (tabKey(ref) < tabKey(best) ? ref : best));
  }
  const candidateKeys = new Set(candidates.map(tabKey));
  for (let i = mruOrder.length - 1; i >= 0; i -= 1) {
    const ref = mruOrder[i]!;
    if (candidateKeys.has(tabKey(ref))) return candidates.find((c) => tabKey(c) === tabKey(ref));
  }
  return undefined;
}
