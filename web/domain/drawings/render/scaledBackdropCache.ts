// Thumbnails of one drawing are rendered again after every save while its backdrop stays the
// same picture; decoding that PNG is most of a thumbnail's cost. The last few backdrops decoded at
// thumbnail size are kept per canvas engine, keyed by the drawing, the size and a hash of the file's
// bytes, so a changed or replaced file is always decoded afresh.

import type { CanvasServices, DecodedImage } from './canvasServices';

const KEEP = 2;

interface Entry {
  readonly key: string;
  readonly image: DecodedImage;
}

const cacheByServices = new WeakMap<CanvasServices, Entry[]>();

/** FNV-1a over every byte, with the length: enough to tell one backdrop file from another. */
function bytesKey(bytes: Uint8Array): string {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bytes.length; i += 1) hash = Math.imul(hash ^ bytes[i]!, 0x01000193);
  return `${bytes.length}:${(hash >>> 0).toString(16)}`;
}

/** The backdrop decoded at width × height, from the cache when the same bytes were decoded at that size lately. */
export async function decodeScaledBackdrop(
  services: CanvasServices,
  drawingId: string,
  bytes: Uint8Array,
  width: number,
  height: number,
): Promise<DecodedImage> {
  const key = `${drawingId}|${width}x${height}|${bytesKey(bytes)}`;
  const entries = cacheByServices.get(services) ?? [];
  const hit = entries.find((entry) => entry.key === key);
  if (hit !== undefined) return hit.image;
  // Drawn once onto a surface of its own: a decoded bitmap is released by the surface that draws it.
  const holder = services.createSurface(width, height);
  holder.drawBackdrop(await services.decodeImageScaled(bytes, width, height));
  const image = holder.asImage();
  cacheByServices.set(services, [{ key, image }, ...entries].slice(0, KEEP));
  return image;
}

/** Forgets every kept backdrop of the engine. */
export function clearScaledBackdrops(services: CanvasServices): void {
  cacheByServices.delete(services);
}
