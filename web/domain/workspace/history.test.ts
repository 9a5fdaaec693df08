import { describe, expect, it } from 'vitest';
import { EMPTY_HISTORY, forgetRefInHistory, recordInHistory } from './history';
import { ref, refs, short } from './testWorkspace';
import type { TabHistory } from './types';

const h = (stack: string[], cursor: number): TabHistory => ({ stack: refs(stack), cursor });
const read = (history: TabHistory) => ({ stack: history.stack.map(short), cursor: history.cursor });

describe('recordInHistory', () => {
  it.each([
    { name: 'into the empty history', from: EMPTY_HISTORY, add: 'A', stack: ['A'], cursor: 0 },
    { name: 'appends after the cursor', from: h(['A', 'B'], 1), add: 'C', stack: ['A', 'B', 'C'], cursor: 2 },
    { name: 'the same ref may follow itself', from: h(['A'], 0), add: 'A', stack: ['A', 'A'], cursor: 1 },
    { name: 'drops the forward entries after stepping back', from: h(['A', 'B', 'C'], 0), add: 'D', stack: ['A', 'D'], cursor: 1 },
    { name: 'keeps drawings like notes', from: h(['A'], 0), add: 'd:X', stack: ['A', 'd:X'], cursor: 1 },
  ])('$name', ({ from, add, stack, cursor }) => {
    expect(read(recordInHistory(from, ref(add)))).toEqual({ stack, cursor });
  });

  it('keeps the last ten of twelve with the cursor at 9', () => {
    let history = EMPTY_HISTORY;
    for (let i = 1; i <= 12; i += 1) history = recordInHistory(history, ref(`N${i}`));
    expect(read(history)).toEqual({ stack: ['N3', 'N4', 'N5', 'N6', 'N7', 'N8', 'N9', 'N10', 'N11', 'N12'], cursor: 9 });
  });
});

describe('forgetRefInHistory', () => {
  it.each([
    {
      name: 'twice before the cursor moves it back by two',
      from: h(['A', 'B', 'A', 'C', 'D'], 3),
      forget: 'A',
      stack: ['B', 'C', 'D'],
      cursor: 1,
    },
    { name: 'after the cursor keeps the cursor', from: h(['A', 'B', 'C'], 1), forget: 'C', stack: ['A', 'B'], cursor: 1 },
    { name: 'at the cursor moves it back', from: h(['A', 'B', 'C'], 2), forget: 'C', stack: ['A', 'B'], cursor: 1 },
    { name: 'clamps at the start', from: h(['A', 'B'], 0), forget: 'A', stack: ['B'], cursor: 0 },
    { name: 'everything gives the empty history', from: h(['A', 'A'], 1), forget: 'A', stack: [], cursor: 0 },
    { name: 'a note and a drawing of one id are different refs', from: h(['X', 'd:X'], 1), forget: 'd:X', stack: ['X'], cursor: 0 },
  ])('$name', ({ from, forget, stack, cursor }) => {
    expect(read(forgetRefInHistory(from, ref(forget)))).toEqual({ stack, cursor });
  });

  it('answers the same history when the ref is not in it', () => {
    const history = h(['A', 'B'], 1);
    expect(forgetRefInHistory(history, ref('Z'))).toBe(history);
  });
});
