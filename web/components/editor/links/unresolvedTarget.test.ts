import { describe, expect, it } from 'vitest';
import { unresolvedLinkTarget } from './unresolvedTarget';

const titles = [
  { id: 'a', title: 'Weekly plan', createdAt: 0, updatedAt: 5 },
  { id: 'c', title: 'Weekly plan', createdAt: 0, updatedAt: 9 },
  { id: 'b', title: 'Weekly plan', createdAt: 0, updatedAt: 9 },
  { id: 'd', title: 'Other', createdAt: 0, updatedAt: 99 },
];

describe('following an unresolved link', () => {
  it.each([
    ['collapses and trims the text, then takes the newest (greater id on a tie)', '  Weekly   plan ', 'c'],
    ['drops brackets as titles do', 'Weekly ]plan', 'c'],
    ['asks for a new note when no live note carries the title', 'Monthly plan', null],
    ['asks for a new note for a blank text', '   ', null],
  ])('%s', (_what, raw, expected) => {
    expect(unresolvedLinkTarget(raw, titles)).toBe(expected);
  });
});
