// Thumbnails rendered without their backdrop (the file could not be read) are never written to
// disk; the page keeps the last one per drawing in memory for as long as it is open, so that a
// card can show it without rendering again until the backdrop is back.

import type { RenderMode } from '../render/backgroundColors';

interface DegradedEntry {
  readonly version: number;
  readonly mode: RenderMode;
  readonly bytes: Uint8Array;
}

const degraded = new Map<string, DegradedEntry>();

export function rememberDegradedThumbnail(id: string, version: number, mode: RenderMode, bytes: Uint8Array): void {
  degraded.set(id, { version, mode, bytes });
}

export function forgetDegradedThumbnail(id: string): void {
  degraded.delete(id);
}

/** The cached bytes when both the version and the mode match, else null. */
export function degradedThumbnailFor(id: string, version: number, mode: RenderMode): Uint8Array | null {
  const entry = degraded.get(id);
  return entry !== undefined && entry.version === version && entry.mode === mode ? entry.bytes : null;
}
