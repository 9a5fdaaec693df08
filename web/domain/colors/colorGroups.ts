// The groups of the colours page: the pinned colours in the user's order, then the colours notes
// carry, then the free ones, each narrowed by the search text over the shown names.

import { COLOR_KEYS, type ColorKey } from './colorKeys';

export interface ColorGroupsInput {
  readonly pinned: readonly ColorKey[];
  readonly inUse: readonly ColorKey[];
  readonly search: string;
  readonly nameOf: (key: ColorKey) => string;
}

export interface ColorGroups {
  readonly pinned: readonly ColorKey[];
  readonly inUse: readonly ColorKey[];
  readonly free: readonly ColorKey[];
}

export function colorGroups({ pinned, inUse, search, nameOf }: ColorGroupsInput): ColorGroups {
  const text = search.trim().toLowerCase();
  const matches = (key: ColorKey) => text === '' || nameOf(key).toLowerCase().includes(text);
  const pinnedSet = new Set(pinned);
  const inUseSet = new Set(inUse);
  return {
    pinned: pinned.filter(matches),
    inUse: COLOR_KEYS.filter((key) => inUseSet.has(key) && !pinnedSet.has(key) && matches(key)),
    free: COLOR_KEYS.filter((key) => !inUseSet.has(key) && !pinnedSet.has(key) && matches(key)),
  };
}
