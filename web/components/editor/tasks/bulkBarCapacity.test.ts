import { expect, it } from 'vitest';
import { bulkBarCapacity } from './bulkBarCapacity';

it.each([
  ['width not known yet: all of them', 0, 3, 6, 6],
  ['wide: all six fit', 400, 3, 6, 6],
  // (300 - 39 - 32 - 8 + 4) / 36 = 6.25: six fit, exactly all.
  ['exactly enough for all', 300, 3, 6, 6],
  // (260 - 39 - 36) / 36 = 5.1: five fit of six, one slot goes to the menu.
  ['one short: a slot for the menu', 260, 3, 6, 4],
  // Two more digits in the count take 18 px: (300 - 57 - 36) / 36 = 5.75.
  ['a longer count takes room', 300, 120, 6, 4],
  ['too narrow for any button', 60, 1, 6, 0],
  ['never more than there are actions', 1000, 1, 2, 2],
])('%s', (_case, width, selected, actions, expected) => {
  expect(bulkBarCapacity(width, selected, actions)).toBe(expected);
});
