// The default ink of a drawing: from the luminance of a captured region, or from the first ink
// annotation of a saved drawing.

import { inkForLuminance, isInkToken, meanLuminance, readStyle, type InkToken } from '../annotations';
import type { CanvasServices, CanvasSurface, DecodedImage } from './canvasServices';

export interface CropRegion {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

/** A surface of max(1, round(width)) × max(1, round(height)) holding the image's pixels of the region. */
export function cropToCanvas(services: CanvasServices, image: DecodedImage, region: CropRegion): CanvasSurface {
  const width = Math.max(1, Math.round(region.width));
  const height = Math.max(1, Math.round(region.height));
  const surface = services.createSurface(width, height);
  surface.drawImageRegion(image, region.x, region.y, width, height);
  return surface;
}

/** ink-dark on a light region, ink-light on a dark one; ink-dark without an image or a readable canvas. */
export function inkForRegion(services: CanvasServices, image: DecodedImage | null, region: CropRegion): InkToken {
  if (image === null) return 'ink-dark';
  let pixels;
  try {
    pixels = cropToCanvas(services, image, region).readPixels();
  } catch (err) {
    console.warn('domain/drawingComposite: could not read the region for its ink — using ink-dark', err);
    return 'ink-dark';
  }
  return pixels === null ? 'ink-dark' : inkForLuminance(meanLuminance(pixels));
}

/** The token of the first annotation drawn in one of the two inks, or null. */
export function firstInkToken(annotations: readonly { readonly style: unknown }[]): InkToken | null {
  for (const annotation of annotations) {
    const token = readStyle(annotation.style).colorToken;
    if (isInkToken(token)) return token;
  }
  return null;
}
