// The backdrop as the drawing panel shows it. The file is checked before any decode (a PNG whose
// chunks run whole to the end, and whose pixel data unpacks whole: a decoder may draw a picture
// with damaged pixel data as black without a word), and a picture larger than the panel ever
// needs is shown from a scaled copy: the decode happens off the page's thread and the page never
// holds tens of megapixels. The ink is read from a thumbnail-sized copy.

import type { InkToken } from '../annotations';
import type { CanvasServices } from './canvasServices';
import { inkForRegion } from './ink';

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a] as const;
/** A chunk's length, type and checksum around its data. */
const CHUNK_FRAME = 12;

/** The longest edge the panel shows a backdrop at; a larger picture is shown from a scaled copy. */
const BACKDROP_DISPLAY_EDGE = 4096;
/** The longest edge of the copy the ink is read from. */
const INK_EDGE = 64;

export type UnreadableBackdropReason = 'notPng' | 'cut' | 'undecodable';

export class UnreadableBackdropError extends Error {
  constructor(
    readonly reason: UnreadableBackdropReason,
    options?: ErrorOptions,
  ) {
    super(`the backdrop picture could not be read (${reason})`, options);
    this.name = 'UnreadableBackdropError';
  }
}

export interface PictureSize {
  readonly width: number;
  readonly height: number;
}

const typeAt = (bytes: Uint8Array, at: number): string => String.fromCharCode(...bytes.subarray(at, at + 4));

/** The picture's size from its header, after walking its chunks to the end; throws when it is not a whole PNG. */
export function wholePngSize(bytes: Uint8Array): PictureSize {
  if (bytes.length < PNG_SIGNATURE.length + CHUNK_FRAME || PNG_SIGNATURE.some((b, i) => bytes[i] !== b)) {
    throw new UnreadableBackdropError('notPng');
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (typeAt(bytes, 12) !== 'IHDR') throw new UnreadableBackdropError('notPng');
  if (bytes.length < 24) throw new UnreadableBackdropError('cut');
  const size = { width: view.getUint32(16), height: view.getUint32(20) };
  let at: number = PNG_SIGNATURE.length;
  for (;;) {
    if (at + CHUNK_FRAME > bytes.length) throw new UnreadableBackdropError('cut');
    const end = at + CHUNK_FRAME + view.getUint32(at);
    if (end > bytes.length) throw new UnreadableBackdropError('cut');
    if (typeAt(bytes, at + 4) === 'IEND') break;
    at = end;
  }
  if (size.width === 0 || size.height === 0) throw new UnreadableBackdropError('undecodable');
  return size;
}

/** Channels of each PNG colour type: grey, RGB, palette, grey with alpha, RGBA. */
const CHANNELS: Readonly<Record<number, number>> = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };
/** The seven passes of an interlaced picture: first column and row, then the steps between them. */
const ADAM7 = [
  [0, 0, 8, 8],
  [4, 0, 8, 8],
  [0, 4, 4, 8],
  [2, 0, 4, 4],
  [0, 2, 2, 4],
  [1, 0, 2, 2],
  [0, 1, 1, 2],
] as const;

/** The bytes the pixel data of a PNG unpacks to: each row with its filter byte, pass by pass when interlaced. */
function unpackedLength(width: number, height: number, bitDepth: number, colorType: number, interlaced: boolean): number {
  const channels = CHANNELS[colorType];
  if (channels === undefined || ![1, 2, 4, 8, 16].includes(bitDepth)) throw new UnreadableBackdropError('undecodable');
  const rowLength = (columns: number) => 1 + Math.ceil((columns * channels * bitDepth) / 8);
  if (!interlaced) return height * rowLength(width);
  let total = 0;
  for (const [x0, y0, dx, dy] of ADAM7) {
    const columns = width > x0 ? Math.ceil((width - x0) / dx) : 0;
    const rows = height > y0 ? Math.ceil((height - y0) / dy) : 0;
    if (columns > 0 && rows > 0) total += rows * rowLength(columns);
  }
  return total;
}

/**
 * Unpacks the pixel data of a whole PNG (see `wholePngSize`) without keeping it, and throws
 * `UnreadableBackdropError` when it is damaged: its stream breaks, fails its checksum, or holds
 * fewer bytes than the picture needs.
 */
export async function checkPngPixelData(bytes: Uint8Array): Promise<void> {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const { width, height } = wholePngSize(bytes);
  const expected = unpackedLength(width, height, bytes[24]!, bytes[25]!, bytes[28] === 1);
  const data: Uint8Array[] = [];
  for (let at: number = PNG_SIGNATURE.length; typeAt(bytes, at + 4) !== 'IEND'; at += CHUNK_FRAME + view.getUint32(at)) {
    if (typeAt(bytes, at + 4) === 'IDAT') data.push(bytes.subarray(at + 8, at + 8 + view.getUint32(at)));
  }
  if (data.length === 0) throw new UnreadableBackdropError('undecodable');
  let unpacked = 0;
  try {
    const reader = new Blob(data as BlobPart[]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      unpacked += value.byteLength;
      // More than twice the picture is no PNG a decoder would draw; no need to unpack the rest.
      if (unpacked > 2 * expected) {
        await reader.cancel();
        break;
      }
    }
  } catch (err) {
    throw new UnreadableBackdropError('undecodable', { cause: err });
  }
  if (unpacked < expected) throw new UnreadableBackdropError('undecodable');
}

/** The size that fits `size` inside a square of `edge`, never larger than it was. */
function fittedSize(size: PictureSize, edge: number): PictureSize {
  const scale = Math.min(1, edge / Math.max(size.width, size.height));
  return { width: Math.max(1, Math.round(size.width * scale)), height: Math.max(1, Math.round(size.height * scale)) };
}

export interface PanelBackdrop {
  /** The PNG the panel shows: the file itself, or its scaled copy. */
  readonly png: Uint8Array;
  readonly ink: InkToken;
}

/** Reads the backdrop file's bytes for the panel; throws `UnreadableBackdropError` for a file that cannot be shown. */
export async function readPanelBackdrop(
  services: CanvasServices,
  bytes: Uint8Array,
  displayEdge: number = BACKDROP_DISPLAY_EDGE,
): Promise<PanelBackdrop> {
  const size = wholePngSize(bytes);
  await checkPngPixelData(bytes);
  const decoded = async (target: PictureSize) => {
    try {
      return await services.decodeImageScaled(bytes, target.width, target.height);
    } catch (err) {
      throw new UnreadableBackdropError('undecodable', { cause: err });
    }
  };
  const small = fittedSize(size, INK_EDGE);
  const ink = inkForRegion(services, await decoded(small), { x: 0, y: 0, ...small });
  const shown = fittedSize(size, displayEdge);
  if (shown.width === size.width && shown.height === size.height) return { png: bytes, ink };
  const surface = services.createSurface(shown.width, shown.height);
  surface.drawImageRegion(await decoded(shown), 0, 0, shown.width, shown.height);
  return { png: await surface.toPng(), ink };
}
