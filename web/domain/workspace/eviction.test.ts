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

describe('selectEvictedPanels on tab keys', () => {
  // Group g1 shows note:a (active group), g2 shows drawing:d; the rest are hidden tabs.
  const descriptors = [
    { identity: 'note:a', visible: true },
    { identity: 'note:b', visible: false },
    { identity: 'note:c', visible: false },
    { identity: 'drawing:x', visible: false },
    { identity: 'note:e', visible: false },
    { identity: 'drawing:d', visible: true },
  ];
  const order = ['note:a', 'drawing:d', 'note:b', 'note:c', 'note:e', 'drawing:x'];

  it.each([
    ['limit 4 with six panels: the two oldest hidden ones go', 4, 'note:a', [], ['drawing:x', 'note:e']],
    ['a dirty drawing stays, the next oldest goes instead', 4, 'note:a', ['drawing:x'], ['note:c', 'note:e']],
    ['hidden ones go before the other group’s visible panel', 2, 'note:a', [], ['drawing:x', 'note:b', 'note:c', 'note:e']],
    ['at the floor only the active visible panel stays', 1, 'note:a', [], ['drawing:d', 'drawing:x', 'note:b', 'note:c', 'note:e']],
    ['a dirty visible drawing of another group stays too', 1, 'note:a', ['drawing:d'], ['drawing:x', 'note:b', 'note:c', 'note:e']],
    [
      'the active visible panel is kept even when it is the oldest',
      1,
      'drawing:d',
      [],
      ['drawing:x', 'note:a', 'note:b', 'note:c', 'note:e'],
    ],
  ])('%s', (_, max, active, dirty: string[], expected) => {
    const evicted = selectEvictedPanels({
      descriptors,
      lruOrder: order,
      maxMounted: max,
      activeVisibleIdentity: active,
      isProtected: (identity) => dirty.includes(identity),
    });
    expect([...evicted].sort()).toEqual(expected);
  });
});
