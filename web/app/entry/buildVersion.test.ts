import { describe, expect, it } from 'vitest';
import { buildVersion } from './buildVersion';

describe('buildVersion', () => {
  it.each([
    ['v0.2.0', '0.2.0'],
    [' 0.2.0 ', '0.2.0'],
    ['v0.2.0-3-gabc123', '0.2.0 (3-gabc123)'],
    ['v0.2.0-dirty', '0.2.0 (dirty)'],
    ['v0.2.0-3-gabc123-dirty', '0.2.0 (3-gabc123-dirty)'],
    ['', 'fallback'],
    [undefined, 'fallback'],
    ['v0.2', 'fallback'],
    ['v0.2.0-3-gABC', 'fallback'],
    ['release-1', 'fallback'],
  ])('%j gives %j', (tag, expected) => {
    expect(buildVersion(tag, 'fallback')).toBe(expected);
  });
});
