import { describe, expect, it } from 'vitest';
import { readPanelBackdrop, UnreadableBackdropError, wholePngSize } from './backdropPicture';
import { NapiSurface, napiCanvasServices } from './testing/napiCanvasServices';

async function picture(width: number, height: number, color: string): Promise<Uint8Array> {
  const surface = new NapiSurface(width, height);
  surface.fillPolygon(
    [
      [0, 0],
      [width, 0],
      [width, height],
      [0, height],
    ],
    color,
  );
  return surface.toPng();
}

describe('the backdrop as the panel shows it', () => {
  it('shows a picture of a usual size as it is, with the ink its brightness calls for', async () => {
    const dark = await picture(40, 20, '#101010');
    const light = await picture(40, 20, '#f4f4f4');
    expect(await readPanelBackdrop(napiCanvasServices, dark)).toEqual({ png: dark, ink: 'ink-light' });
    expect(await readPanelBackdrop(napiCanvasServices, light)).toEqual({ png: light, ink: 'ink-dark' });
  });

  it('shows a picture larger than the panel needs from a scaled copy of the same shape', async () => {
    const large = await picture(400, 100, '#101010');
    const shown = await readPanelBackdrop(napiCanvasServices, large, 64);
    expect(wholePngSize(shown.png)).toEqual({ width: 64, height: 16 });
    expect(shown.ink).toBe('ink-light');
  });

  it.each([
    ['a file cut short', async () => (await picture(40, 20, '#808080')).subarray(0, 60), 'cut'],
    ['a file cut before its last chunk', async () => (await picture(40, 20, '#808080')).slice(0, -12), 'cut'],
    ['a JPEG', async () => new NapiSurface(8, 8).toJpeg(0.9), 'notPng'],
    ['text', async () => new TextEncoder().encode('not a picture at all, just words'), 'notPng'],
    ['an empty file', async () => new Uint8Array(), 'notPng'],
    [
      'a header that gives the picture no width',
      async () => {
        const bytes = await picture(40, 20, '#808080');
        bytes.fill(0, 16, 20);
        return bytes;
      },
      'undecodable',
    ],
  ])('refuses %s with its reason', async (_what, bytes, reason) => {
    const error = await readPanelBackdrop(napiCanvasServices, await bytes()).catch((err: unknown) => err);
    expect(error).toBeInstanceOf(UnreadableBackdropError);
    expect((error as UnreadableBackdropError).reason).toBe(reason);
  });
});
