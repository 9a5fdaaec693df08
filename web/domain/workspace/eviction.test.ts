import { describe, expect, it } from 'vitest';
import { selectEvictedPanels } from './eviction';
import type { EvictablePanel } from './types';

const panels = (spec: string): EvictablePanel[] =>
  // "a* b c" : * marks a visible panel
  spec.split(' ').map((word) => ({ identity: word.replace('*', ''), visible: word.endsWith('*') }));

const evict = (spec: string, lru: string, max: number, active: string | null, protectedIds: string[] = []) =>
  [
    ...selectEvictedPanels({
      descriptors: panels(spec),
      lruOrder: lru.split(' '),
      maxMounted: max,
      activeVisibleIdentity: active,
      isProtected: (id) => protectedIds.includes(id),
    }),
  ].sort();

describe('selectEvictedPanels', () => {
  it('evicts the least recently used hidden panel', () => {
    expect(evict('a* b c d e', 'a b c d e', 4, 'a')).toEqual(['e']);
  });

  it('a panel used again moves ahead of the next oldest hidden panel', () => {
    expect(evict('a* b c d e', 'e a b c d', 4, 'a')).toEqual(['d']);
  });

  it('counts identities missing from the order as the oldest', () => {
    expect(evict('a* b c d e', 'a b c d', 4, 'a')).toEqual(['e']);
  });

  it('never evicts a protected panel, even above the limit', () => {
    expect(evict('a* b c d e', 'a b c d e', 4, 'a', ['e'])).toEqual(['d']);
    expect(evict('a* b c d e', 'a b c d e', 1, 'a', ['b', 'c', 'd', 'e'])).toEqual([]);
  });

  it('takes visible panels of other groups only after the hidden ones, never the active one', () => {
    expect(evict('a* b* c', 'a b c', 1, 'a')).toEqual(['b', 'c']);
    expect(evict('a* b*', 'b a', 0, 'a')).toEqual(['b']);
  });

  it('evicts nothing within the limit', () => {
    expect(evict('a* b c', 'a b c', 3, 'a')).toEqual([]);
  });
});
