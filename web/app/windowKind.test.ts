import { describe, expect, it } from 'vitest';
import { windowKindFromSearch, type WindowKind } from './windowKind';

describe('windowKindFromSearch', () => {
  it.each<[string, WindowKind]>([
    ['', 'main'],
    ['?', 'main'],
    ['?lang=en', 'main'],
    ['?note=abc', 'note'],
    ['note=abc', 'note'],
    ['?drawing=d-1', 'drawing'],
    ['?drawing=d-1&note=n-2', 'note'],
    ['?note=n-2&drawing=d-1', 'note'],
    ['?note=&drawing=d-1', 'drawing'],
    ['?note=', 'main'],
    ['?drawing=', 'main'],
    ['?note=%20', 'note'],
  ])('%j is a %s window', (search, kind) => {
    expect(windowKindFromSearch(search)).toBe(kind);
  });
});
