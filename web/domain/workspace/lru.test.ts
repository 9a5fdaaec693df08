import { describe, expect, it } from 'vitest';
import { selectEvictedPanels } from './eviction';
import { nextLruOrder } from './lru';

const panels = (ids: string) => ids.split(' ').map((identity) => ({ identity }));

describe('nextLruOrder', () => {
  it.each([
    ['gone identities dropped, new ones in front in panel order', 'x a b', 'a b c d', null, 'c d a b'],
    ['the active visible panel moves to the front', 'a b c', 'a b c', 'c', 'c a b'],
    ['a first render lists the panels in order, the active one first', '', 'a b c', 'b', 'b a c'],
    ['an active identity that is not a panel changes nothing', 'a b', 'a b', 'z', 'a b'],
    ['a new panel that is active goes first', 'a b', 'a b c', 'c', 'c a b'],
  ])('%s', (_, previous, current, active, expected) => {
    const before = previous === '' ? [] : previous.split(' ');
    expect(nextLruOrder(before, panels(current), active)).toEqual(expected.split(' '));
  });

  it('answers the same order when nothing changed, so a render can skip work', () => {
    const order = ['b', 'a', 'c'];
    expect(nextLruOrder(order, panels('a b c'), 'b')).toBe(order);
  });
});

describe('the order and the eviction together', () => {
  // One group of five note tabs and a limit of four: the tab that is shown is the active one.
  const tabs = ['n1', 'n2', 'n3', 'n4', 'n5'];
  const step = (order: readonly string[], active: string) => {
    const next = nextLruOrder(
      order,
      tabs.map((identity) => ({ identity })),
      active,
    );
    const evicted = selectEvictedPanels({
      descriptors: tabs.map((identity) => ({ identity, visible: identity === active })),
      lruOrder: next,
      maxMounted: 4,
      activeVisibleIdentity: active,
      isProtected: () => false,
    });
    return { order: next, evicted: [...evicted] };
  };

  it('evicts the hidden tab used least recently, and another once that one is shown again', () => {
    // Tabs opened one after the other, each shown when opened.
    let order: readonly string[] = [];
    let evicted: string[] = [];
    for (const tab of tabs) ({ order, evicted } = step(order, tab));
    expect(order).toEqual(['n5', 'n4', 'n3', 'n2', 'n1']);
    expect(evicted).toEqual(['n1']);

    ({ order, evicted } = step(order, 'n1'));
    expect(order[0]).toBe('n1');
    expect(evicted).toEqual(['n2']);
  });
});
