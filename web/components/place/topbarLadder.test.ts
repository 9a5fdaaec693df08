import { describe, expect, it } from 'vitest';
import { INITIAL_LADDER, ladderAfterMeasure, type LadderState } from './topbarLadder';

function settle(state: LadderState, widthNeeded: Record<number, number>, available: number, fixed = 300): LadderState {
  // The bar keeps measuring after every step change until it stops moving.
  let current = state;
  for (let i = 0; i < 10; i += 1) {
    const need = widthNeeded[current.step] ?? 0;
    const next = ladderAfterMeasure(current, { available, overflow: Math.max(0, need - available), fixed });
    if (next === current) return current;
    current = next;
  }
  return current;
}

const NEEDS = { 0: 900, 2: 760, 4: 600, 5: 480 };

describe('top bar ladder', () => {
  it('steps down until nothing overflows and records what each wider step needed', () => {
    const state = settle(INITIAL_LADDER, NEEDS, 650);
    expect(state.step).toBe(4);
    expect(state.needs).toEqual({ 0: 900, 2: 760 });
  });

  it('widens again only when the recorded need fits', () => {
    const narrow = settle(INITIAL_LADDER, NEEDS, 650);
    expect(settle(narrow, NEEDS, 700).step).toBe(4);
    expect(settle(narrow, NEEDS, 760).step).toBe(2);
    expect(settle(narrow, NEEDS, 1000).step).toBe(0);
  });

  it('an overflow of half a pixel or less does not count', () => {
    expect(ladderAfterMeasure(INITIAL_LADDER, { available: 500, overflow: 0.5, fixed: 100 }).step).toBe(0);
  });

  it('shifts every recorded need when the fixed part changed', () => {
    const narrow = settle(INITIAL_LADDER, NEEDS, 650, 300);
    const shifted = ladderAfterMeasure(narrow, { available: 650, overflow: 0, fixed: 340 });
    expect(shifted.needs).toEqual({ 0: 940, 2: 800 });
  });

  it('stays at the narrowest step even when it still overflows', () => {
    const state = settle(INITIAL_LADDER, NEEDS, 300);
    expect(state.step).toBe(5);
    // and a repeated measurement there changes nothing (no render loop)
    expect(ladderAfterMeasure(state, { available: 300, overflow: 180, fixed: 300 })).toBe(state);
  });
});
