// Canvas services on @napi-rs/canvas (Skia) for tests and benchmarks in Node: the page's own
// drawing operations (Context2DSurface) over a Skia canvas, with real PNG and JPEG encoders and
// decoders.

import { createCanvas, loadImage, type Canvas, type Image, type SKRSContext2D } from '@napi-rs/canvas';
import type { RgbaPixels } from '../../annotations';
import type { CanvasServices, DecodedImage } from '../canvasServices';
import { Context2DSurface } from '../context2dSurface';

type Drawable = (Image | Canvas) & DecodedImage;

export class NapiSurface extends Context2DSurface<SKRSContext2D> {
  readonly canvas: Canvas;

  constructor(width: number, height: number) {
    const canvas = createCanvas(width, height);
    super(width, height, canvas.getContext('2d'));
    this.canvas = canvas;
  }

  drawBackdrop(image: DecodedImage): void {
    this.ctx.imageSmoothingQuality = 'high';
    this.ctx.drawImage(image as Drawable, 0, 0, this.width, this.height);
  }

  drawImageRegion(image: DecodedImage, x: number, y: number, width: number, height: number): void {
    this.ctx.drawImage(image as Drawable, x, y, width, height, 0, 0, width, height);
  }

  readPixels(): RgbaPixels {
    return this.ctx.getImageData(0, 0, this.width, this.height);
  }

  asImage(): DecodedImage {
    return this.canvas;
  }

  async toPng(): Promise<Uint8Array> {
    return new Uint8Array(await this.canvas.encode('png'));
  }

  async toJpeg(quality: number): Promise<Uint8Array> {
    return new Uint8Array(await this.canvas.encode('jpeg', Math.round(quality * 100)));
  }
}

export const napiCanvasServices: CanvasServices = {
  createSurface: (width, height) => new NapiSurface(width, height),
  decodeImage: async (png) => {
    try {
      return await loadImage(Buffer.from(png));
    } catch (err) {
      throw new Error('drawingCanvas: failed to decode backdrop image', { cause: err });
    }
  },
  decodeImageScaled: async (png, width, height) => {
    const image = await napiCanvasServices.decodeImage(png);
    const surface = new NapiSurface(Math.max(1, Math.round(width)), Math.max(1, Math.round(height)));
    surface.drawBackdrop(image);
    return surface.canvas;
  },
  fontsReady: async () => {},
};

/** The RGBA pixels of a PNG or JPEG. */
export async function decodePixels(bytes: Uint8Array): Promise<RgbaPixels> {
  const image = await loadImage(Buffer.from(bytes));
  const surface = new NapiSurface(image.width, image.height);
  surface.ctx.drawImage(image, 0, 0);
  return surface.readPixels();
}
