import { describe, expect, it } from 'vitest';
import { parseThumbnailName, thumbnailFileName } from './names';

describe('parseThumbnailName', () => {
  it.each([
    ['d-1.12.light.jpg', { drawingId: 'd-1', version: 12, variant: 'light', current: true }],
    ['d-1.0.any.jpg', { drawingId: 'd-1', version: 0, variant: 'any', current: true }],
    ['a.5.6.dark.jpg', { drawingId: 'a.5', version: 6, variant: 'dark', current: true }],
    ['d-1.7.jpg', { drawingId: 'd-1', version: 7, variant: null, current: false }],
    ['d-1.7.png', { drawingId: 'd-1', version: 7, variant: null, current: false }],
  ])('parses %s', (name, parsed) => {
    expect(parseThumbnailName(name)).toEqual(parsed);
  });

  it.each(['notes.txt', '.5.any.jpg', 'd-1.any.jpg', 'd-1.5.sepia.jpg', 'd-1.5.any.png', 'd-1.-5.jpg', 'd-1.99999999999999999.any.jpg'])(
    'refuses %s',
    (name) => {
      expect(parseThumbnailName(name)).toBeNull();
    },
  );

  it('reads back the names it writes', () => {
    expect(parseThumbnailName(thumbnailFileName('0f-aa', 31, 'dark'))).toEqual({
      drawingId: '0f-aa',
      version: 31,
      variant: 'dark',
      current: true,
    });
  });
});
