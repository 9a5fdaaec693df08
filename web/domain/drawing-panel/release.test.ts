import { describe, expect, it } from 'vitest';
import { DrawingReleaseRefusedError, releasePolicy, shouldLogReleaseRefusal, type DrawingReleaseKind } from './release';

describe('releasePolicy', () => {
  // rows: the new kind; columns: how the panel was released before
  const columns: DrawingReleaseKind[] = ['handoff', 'park', 'discard-owned', 'discard-any'];
  const table: [DrawingReleaseKind, string[]][] = [
    ['handoff', ['no-op', 'no-op', 'refuse-if-dirty', 'refuse-if-dirty']],
    ['park', ['refuse-if-dirty', 'no-op', 'refuse-if-dirty', 'refuse-if-dirty']],
    ['discard-owned', ['no-op', 'no-op', 'no-op', 'no-op']],
    ['discard-any', ['no-op', 'no-op', 'no-op', 'no-op']],
  ];
  it.each(table)('%s after each earlier release', (kind, expected) => {
    expect(columns.map((releasedAs) => releasePolicy(kind, releasedAs))).toEqual(expected);
  });
});

describe('DrawingReleaseRefusedError', () => {
  it('names the kind, the drawing and the outcome', () => {
    const error = new DrawingReleaseRefusedError('park', 'd"1', 'failed');
    expect(error).toBeInstanceOf(Error);
    expect(error.name).toBe('DrawingReleaseRefusedError');
    expect(error.message).toBe('[drawing-panel] park of "d\\"1" aborted: the dirty buffer was not written to its draft file (failed)');
    expect(shouldLogReleaseRefusal(error)).toBe(true);
    expect(shouldLogReleaseRefusal(new DrawingReleaseRefusedError('handoff', 'd', 'no-file-layer'))).toBe(false);
  });
});
