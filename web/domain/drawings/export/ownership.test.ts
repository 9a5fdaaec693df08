import { describe, expect, it, vi } from 'vitest';
import { sameExportFolder } from './ownership';

describe('sameExportFolder', () => {
  it.each([
    ['', '  ', null],
    ['', '/home/u/Shots', ['', '/home/u/Shots']],
    ['/home/u/Shots', '', ['', '/home/u/Shots']],
    ['/home/u/Shots', '~/Shots', ['/home/u/Shots', '~/Shots']],
  ])('compares key %j with %j, a blank key always as the host folder', async (key, other, sent) => {
    const exportDirMatches = vi.fn(async () => false);
    const answer = await sameExportFolder({ exportDirMatches }, key)(other);
    if (sent === null) {
      expect(answer).toBe(true);
      expect(exportDirMatches).not.toHaveBeenCalled();
    } else {
      expect(exportDirMatches).toHaveBeenCalledWith(...sent);
    }
  });
});
