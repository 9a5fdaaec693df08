// The page's canvas services: an HTML canvas per surface, images decoded by the browser (straight
// to the target size with high-quality resampling where a thumbnail asks for it), and the
// document's fonts.
//
// JPEG: every browser engine the pages run in (WebKitGTK here, chromium in the tests) encodes
// "image/jpeg" from a canvas. toBlob silently answers PNG for a type it cannot encode, so a
// thumbnail would be written as PNG under a ".jpg" name; the JPEG encoder checks the answered
// type and refuses anything else rather than write such a file.

import type { RgbaPixels } from '../annotations';
import type { CanvasServices, DecodedImage } from './canvasServices';
import { Context2DSurface } from './context2dSurface';

type Drawable = CanvasImageSource & DecodedImage;

function asDrawable(image: DecodedImage): Drawable {
  return image as Drawable;
}

function blobOf(canvas: HTMLCanvasElement, type: string, quality?: number): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, type, quality));
}

class PageSurface extends Context2DSurface<CanvasRenderingContext2D> {
  private readonly canvas: HTMLCanvasElement;

  constructor(width: number, height: number) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const ctx = canvas.getContext('2d');
    if (ctx === null) throw new Error('drawingCanvas: 2D context unavailable');
    super(width, height, ctx);
    this.canvas = canvas;
  }

  drawBackdrop(image: DecodedImage): void {
    this.ctx.imageSmoothingQuality = 'high';
    this.ctx.drawImage(asDrawable(image), 0, 0, this.width, this.height);
    image.close?.();
  }

  drawImageRegion(image: DecodedImage, x: number, y: number, width: number, height: number): void {
    this.ctx.drawImage(asDrawable(image), x, y, width, height, 0, 0, width, height);
  }

  readPixels(): RgbaPixels | null {
    try {
      return this.ctx.getImageData(0, 0, this.width, this.height);
    } catch {
      return null;
    }
  }

  asImage(): DecodedImage {
    return this.canvas;
  }

  async toPng(): Promise<Uint8Array> {
    const blob = await blobOf(this.canvas, 'image/png');
    if (blob === null) throw new Error('drawingCanvas: canvas.toBlob produced no PNG');
    return new Uint8Array(await blob.arrayBuffer());
  }

  async toJpeg(quality: number): Promise<Uint8Array> {
    const blob = await blobOf(this.canvas, 'image/jpeg', quality);
    if (blob === null) throw new Error('drawingCanvas: canvas.toBlob produced no JPEG');
    if (blob.type !== 'image/jpeg') {
      throw new Error(
        `drawingCanvas: canvas.toBlob fell back to ${blob.type === '' ? '(untyped)' : blob.type} instead of image/jpeg — this runtime has no JPEG canvas encoder, which would be unprecedented (see doc comment above)`,
      );
    }
    return new Uint8Array(await blob.arrayBuffer());
  }
}

async function decode(png: Uint8Array, size?: { width: number; height: number }): Promise<DecodedImage> {
  const blob = new Blob([png as BlobPart], { type: 'image/png' });
  try {
    return size === undefined
      ? await createImageBitmap(blob)
      : await createImageBitmap(blob, { resizeWidth: size.width, resizeHeight: size.height, resizeQuality: 'high' });
  } catch (err) {
    throw new Error('drawingCanvas: failed to decode backdrop image', { cause: err });
  }
}

export const pageCanvasServices: CanvasServices = {
  createSurface: (width, height) => new PageSurface(width, height),
  decodeImage: (png) => decode(png),
  decodeImageScaled: (png, width, height) =>
    decode(png, { width: Math.max(1, Math.round(width)), height: Math.max(1, Math.round(height)) }),
  fontsReady: async () => {
    if (typeof document !== 'undefined' && document.fonts !== undefined) await document.fonts.ready;
  },
};
