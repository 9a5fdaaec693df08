import { describe, expect, it } from 'vitest';
import { arrowStep, offsetAfterClose, pillToReveal, revealOffset, stripOverflow } from './tabStripScroll';

describe('strip overflow', () => {
  it.each([
    { name: 'fits', m: { scrollLeft: 0, scrollWidth: 400, clientWidth: 400 }, want: [false, false, false] },
    { name: 'within the 1 px slack', m: { scrollLeft: 0, scrollWidth: 401, clientWidth: 400 }, want: [false, false, false] },
    { name: 'at the left end', m: { scrollLeft: 0, scrollWidth: 800, clientWidth: 400 }, want: [true, false, true] },
    { name: 'in the middle', m: { scrollLeft: 200, scrollWidth: 800, clientWidth: 400 }, want: [true, true, true] },
    { name: 'within 1 px of the right end', m: { scrollLeft: 399.5, scrollWidth: 800, clientWidth: 400 }, want: [true, true, false] },
  ])('$name', ({ m, want }) => {
    const o = stripOverflow(m);
    expect([o.overflowing, o.hiddenLeft, o.hiddenRight]).toEqual(want);
  });

  it('an arrow scrolls by the first pill or the rest of the view, whichever is more', () => {
    expect(arrowStep(500, 120)).toBe(380);
    expect(arrowStep(150, 120)).toBe(120);
  });
});

describe('the pill kept in view', () => {
  it.each([
    { name: 'a tab closed', prev: ['a', 'b', 'c'], keys: ['a', 'c'], pa: 'b', a: 'c', pt: 'b', want: null },
    { name: 'a background tab added', prev: ['a', 'b'], keys: ['a', 'b', 'c'], pa: 'a', a: 'a', pt: 'a', want: 'c' },
    { name: 'an active tab added', prev: ['a', 'b'], keys: ['a', 'c', 'b'], pa: 'a', a: 'c', pt: 'a', want: 'c' },
    { name: 'the active tab changed', prev: ['a', 'b'], keys: ['a', 'b'], pa: 'a', a: 'b', pt: 'a', want: 'b' },
    { name: 'nothing changed', prev: ['a', 'b'], keys: ['a', 'b'], pa: 'a', a: 'a', pt: 'b', want: 'b' },
    { name: 'tabs reordered', prev: ['a', 'b'], keys: ['b', 'a'], pa: 'a', a: 'a', pt: null, want: null },
  ])('$name', ({ prev, keys, pa, a, pt, want }) => {
    expect(pillToReveal({ previousKeys: prev, keys, previousActive: pa, active: a, previousTarget: pt })).toBe(want);
  });

  it.each([
    { name: 'inside the view', left: 100, width: 120, want: null },
    { name: 'cut at the right end', left: 350, width: 120, want: 350 },
    { name: 'left of the view', left: 0, width: 90, want: 0 },
  ])('$name', ({ left, width, want }) => {
    expect(revealOffset(left, width, 50, 400)).toBe(want);
  });
});

describe('scroll offset after closing a pill', () => {
  const after = { scrollLeft: 300, scrollWidth: 1000, clientWidth: 400 };
  it.each([
    { name: 'pills next to the pointer stay in place', closed: { left: 500, width: 120, scrollLeft: 300 }, after, want: 176 },
    { name: 'clamped at the start', closed: { left: 100, width: 120, scrollLeft: 60 }, after, want: 0 },
    {
      name: 'clamped at the new maximum',
      closed: { left: 900, width: 100, scrollLeft: 700 },
      after: { scrollLeft: 576, scrollWidth: 976, clientWidth: 400 },
      want: 576,
    },
    { name: 'the pill was wholly left of the view', closed: { left: 0, width: 120, scrollLeft: 300 }, after, want: null },
    {
      name: 'the strip no longer overflows',
      closed: { left: 300, width: 120, scrollLeft: 40 },
      after: { scrollLeft: 0, scrollWidth: 400, clientWidth: 400 },
      want: null,
    },
  ])('$name', ({ closed, after: metrics, want }) => {
    expect(offsetAfterClose(closed, metrics)).toBe(want);
  });
});
