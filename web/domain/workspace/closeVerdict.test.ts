import { describe, expect, it } from 'vitest';
import { tabsToCloseAfterVerdict } from './closeVerdict';
import { openModeForClick } from './openMode';
import { refs, short } from './testWorkspace';

describe('tabsToCloseAfterVerdict', () => {
  it.each([
    {
      name: 'everything requested when nothing is parked or refused',
      requested: ['A', 'd:X'],
      candidates: ['A', 'd:X'],
      open: ['A', 'd:X', 'B'],
      parked: [],
      refused: [],
      to: ['A', 'd:X'],
    },
    {
      name: 'a refused drawing stays',
      requested: ['A', 'd:X'],
      candidates: ['A', 'd:X'],
      open: ['A', 'd:X'],
      parked: [],
      refused: ['X'],
      to: ['A'],
    },
    {
      name: 'a drawing opened meanwhile stays',
      requested: ['A'],
      candidates: ['A', 'd:Y'],
      open: ['A', 'd:Y'],
      parked: [],
      refused: [],
      to: ['A'],
    },
    {
      name: 'a parked drawing closes everywhere, once',
      requested: ['d:X'],
      candidates: ['d:X'],
      open: ['B', 'd:X', 'd:P'],
      parked: ['X', 'P'],
      refused: [],
      to: ['d:X', 'd:P'],
    },
    {
      name: 'a requested ref no longer open is not a candidate',
      requested: ['A', 'C'],
      candidates: ['A'],
      open: ['A'],
      parked: [],
      refused: [],
      to: ['A'],
    },
  ])('$name', ({ requested, candidates, open, parked, refused, to }) => {
    expect(tabsToCloseAfterVerdict(refs(requested), refs(candidates), refs(open), { parked, refused }).map(short)).toEqual(to);
  });
});

describe('openModeForClick', () => {
  it.each([
    { click: { button: 0, primary: false, shift: false, alt: false }, mode: 'preview' },
    { click: { button: 0, primary: true, shift: true, alt: true }, mode: 'backgroundTab' },
    { click: { button: 0, primary: false, shift: true, alt: true }, mode: 'newPanelAfter' },
    { click: { button: 0, primary: false, shift: false, alt: true }, mode: 'tabInNeighbour' },
    { click: { button: 1, primary: true, shift: false, alt: false }, mode: 'preview' },
    { click: { button: 2, primary: false, shift: true, alt: false }, mode: 'preview' },
  ])('$click gives $mode', ({ click, mode }) => {
    expect(openModeForClick(click)).toBe(mode);
  });
});
