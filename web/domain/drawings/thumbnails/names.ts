// Thumbnail file names in `thumbs-v3`: "{id}.{version}.{variant}.jpg". A file is valid for exactly
// one drawing, version and variant; names of the older caches ("{id}.{version}.jpg" or ".png")
// still parse so that they can be cleared away.

import type { RenderMode } from '../render/backgroundColors';

/** `any` for a drawing with a backdrop (the picture does not depend on the scheme), else the mode. */
export type ThumbnailVariant = RenderMode | 'any';

export const THUMBNAIL_MAX_HEIGHT = 864;
export const THUMBNAIL_QUALITY = 0.8;

export interface ParsedThumbnailName {
  readonly drawingId: string;
  readonly version: number;
  /** null for a legacy name. */
  readonly variant: ThumbnailVariant | null;
  /** A name of the current form. */
  readonly current: boolean;
}

const CURRENT = /^(.+)\.(\d+)\.(light|dark|any)\.jpg$/;
const LEGACY = /^(.+)\.(\d+)\.(?:jpg|png)$/;

export function thumbnailVariantOf(drawing: { readonly hasBackdrop: boolean }, mode: RenderMode): ThumbnailVariant {
  return drawing.hasBackdrop ? 'any' : mode;
}

export function thumbnailFileName(drawingId: string, version: number, variant: ThumbnailVariant): string {
  return `${drawingId}.${version}.${variant}.jpg`;
}

/** The parts of a thumbnail name, or null for any other name. */
export function parseThumbnailName(name: string): ParsedThumbnailName | null {
  const current = CURRENT.exec(name);
  const match = current ?? LEGACY.exec(name);
  if (match === null) return null;
  const version = Number(match[2]);
  if (!Number.isSafeInteger(version)) return null;
  return {
    drawingId: match[1]!,
    version,
    variant: current === null ? null : (match[3] as ThumbnailVariant),
    current: current !== null,
  };
}

/** The files of a thumbnail folder that can be thumbnails at all. */
export function isThumbnailFileName(name: string): boolean {
  return name.endsWith('.jpg') || name.endsWith('.png');
}
