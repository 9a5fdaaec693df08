import { crc32, deflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { checkPngPixelData, readPanelBackdrop, UnreadableBackdropError, wholePngSize } from './backdropPicture';
import type { CanvasServices } from './canvasServices';
import { compositeDrawingPng, renderThumbnailJpeg } from './composite';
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

/** The picture with the middle of its pixel data overwritten, every chunk's checksum made right again: only the data is broken. */
async function brokenPixelData(): Promise<Uint8Array> {
  const bytes = await picture(120, 80, '#3060c0');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  for (let at = 8; ; at += 12 + view.getUint32(at)) {
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    if (type === 'IEND') throw new Error('the fixture has no pixel data');
    if (type !== 'IDAT') continue;
    const length = view.getUint32(at);
    bytes.fill(0x5a, at + 8 + Math.floor(length / 3), at + 8 + Math.floor((2 * length) / 3));
    view.setUint32(at + 8 + length, crc32(bytes.subarray(at + 4, at + 8 + length)));
    return bytes;
  }
}

/** A 5 × 3 grey interlaced PNG: seven passes of rows, each with its filter byte. */
function interlacedGrey(): Uint8Array {
  const chunk = (type: string, data: Uint8Array) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    out.set(data, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(5, 0);
  header.writeUInt32BE(3, 4);
  header.set([8, 0, 0, 0, 1], 8);
  // Rows × columns of the passes of a 5 × 3 picture: 1×1, 1×1, 0, 1×1, 1×3, 2×2, 1×5.
  const raw = Buffer.from([0, 9, 0, 9, 0, 9, 0, 9, 9, 9, 0, 9, 9, 0, 9, 9, 0, 9, 9, 9, 9, 9]);
  return new Uint8Array(
    Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      chunk('IHDR', header),
      chunk('IDAT', deflateSync(raw)),
      chunk('IEND', new Uint8Array()),
    ]),
  );
}

/** Decodes whatever it is given without a word, as a browser may for broken pixel data: the picture comes out black. */
const uncomplainingDecoder: CanvasServices = {
  ...napiCanvasServices,
  decodeImage: async () => napiCanvasServices.createSurface(120, 80).asImage(),
  decodeImageScaled: async (_png, width, height) => napiCanvasServices.createSurface(width, height).asImage(),
};

describe('pixel data that does not unpack whole', () => {
  it('is refused by the panel however the decoder takes it', async () => {
    const error = await readPanelBackdrop(uncomplainingDecoder, await brokenPixelData()).catch((err: unknown) => err);
    expect(error).toBeInstanceOf(UnreadableBackdropError);
    expect((error as UnreadableBackdropError).reason).toBe('undecodable');
  });

  it('gives the thumbnail and the flattened picture the fill, as any unreadable backdrop does', async () => {
    const adapter = { readFile: async () => brokenPixelData() };
    const drawing = { id: 'd1', hasBackdrop: true, background: 'default', width: 120, height: 80 };
    const options = { mode: 'light', defaultInkToken: 'ink-dark' } as const;
    expect((await renderThumbnailJpeg(drawing, [], adapter, options, uncomplainingDecoder, 40, 0.8, '/drawings')).degraded).toBe(true);
    expect((await compositeDrawingPng(drawing, [], adapter, options, uncomplainingDecoder, '/drawings')).degraded).toBe(true);
  });

  it.each([
    ['whole pixel data', async () => picture(120, 80, '#3060c0')],
    ['an interlaced picture', async () => interlacedGrey()],
  ])('lets %s through', async (_what, bytes) => {
    await expect(checkPngPixelData(await bytes())).resolves.toBeUndefined();
  });
});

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
