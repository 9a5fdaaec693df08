import { describe, expect, it } from 'vitest';
import { PROBE_FILE_PATTERN, probeFileName, probeFilesToDelete } from './probeFiles';

describe('probe files', () => {
  it('are named after the switch-on time with every ":" and "." replaced', () => {
    const name = probeFileName(new Date('2025-01-05T09:03:07.123Z'));
    expect(name).toBe('probe-2025-01-05T09-03-07-123Z.log');
    expect(PROBE_FILE_PATTERN.test(name)).toBe(true);
  });

  const seven = [1, 2, 3, 4, 5, 6, 7].map((day) => `probe-2025-01-0${day}T00-00-00-000Z.log`);
  it.each([
    ['seven probe files lose the two oldest', seven, [seven[0], seven[1]]],
    ['five stay as they are', seven.slice(0, 5), []],
    ['none', [], []],
    [
      'other files of the folder are never counted or touched',
      ['crash-2020-01-01T00-00-00-000Z.log', 'scroll-probe-main.log', 'probe-x.txt', 'probe-.log.bak', ...seven.slice(0, 6)],
      [seven[0]],
    ],
  ])('rotation: %s', (_case, names, deleted) => {
    expect(probeFilesToDelete(names).sort()).toEqual(deleted);
  });

  it('keeps the newest by name, whatever order the folder lists them in', () => {
    const shuffled = [4, 0, 6, 2, 1, 5, 3].map((index) => seven[index]!);
    expect(probeFilesToDelete(shuffled, 5).sort()).toEqual([seven[0], seven[1]]);
  });
});
