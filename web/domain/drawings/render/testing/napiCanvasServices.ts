// Canvas services on @napi-rs/canvas (Skia) for tests and benchmarks in Node: the same surface
// operations the page's HTML canvas offers, with real PNG and JPEG encoders and decoders.

import { createCanvas, loadImage, type Canvas, type Image, type SKRSContext2D } from '@napi-rs/canvas';
import type { Point, RgbaPixels } from '../../annotations';
import type { CanvasServices, CanvasSurface, DecodedImage, PolylineStyle, StrokeStyle, TextStyle } from '../canvasServices';

type Drawable = (Image | Canvas) & DecodedImage;

function trace(ctx: SKRSContext2D, points: readonly Point[]): void {
  ctx.beginPath();
  points.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
}

function applyStroke(ctx: SKRSContext2D, stroke: StrokeStyle, cap: CanvasLineCap = 'butt', join: CanvasLineJoin = 'miter'): void {
  ctx.strokeStyle = stroke.color;
  ctx.lineWidth = stroke.width;
  ctx.lineCap = cap;
  ctx.lineJoin = join;
}

export class NapiSurface implements CanvasSurface {
  readonly canvas: Canvas;
  readonly ctx: SKRSContext2D;

  constructor(
    readonly width: number,
    readonly height: number,
  ) {
    this.canvas = createCanvas(width, height);
    this.ctx = this.canvas.getContext('2d');
  }

  fillBackground(color: string): void {
    this.ctx.fillStyle = color;
    this.ctx.fillRect(0, 0, this.width, this.height);
  }

  drawBackdrop(image: DecodedImage): void {
    this.ctx.imageSmoothingQuality = 'high';
    this.ctx.drawImage(image as Drawable, 0, 0, this.width, this.height);
  }

  strokeRect(x: number, y: number, width: number, height: number, stroke: StrokeStyle): void {
    applyStroke(this.ctx, stroke);
    this.ctx.strokeRect(x, y, width, height);
  }

  strokeEllipse(cx: number, cy: number, rx: number, ry: number, stroke: StrokeStyle): void {
    applyStroke(this.ctx, stroke);
    this.ctx.beginPath();
    this.ctx.ellipse(cx, cy, rx, ry, 0, 0, Math.PI * 2);
    this.ctx.stroke();
  }

  strokeLine(x1: number, y1: number, x2: number, y2: number, stroke: StrokeStyle): void {
    applyStroke(this.ctx, stroke);
    this.ctx.beginPath();
    this.ctx.moveTo(x1, y1);
    this.ctx.lineTo(x2, y2);
    this.ctx.stroke();
  }

  strokePolyline(points: readonly Point[], stroke: PolylineStyle): void {
    applyStroke(this.ctx, stroke, stroke.cap, stroke.join);
    trace(this.ctx, points);
    this.ctx.stroke();
  }

  fillPolygon(points: readonly Point[], color: string): void {
    this.ctx.fillStyle = color;
    trace(this.ctx, points);
    this.ctx.closePath();
    this.ctx.fill();
  }

  strokePolygon(points: readonly Point[], stroke: PolylineStyle): void {
    applyStroke(this.ctx, stroke, stroke.cap, stroke.join);
    trace(this.ctx, points);
    this.ctx.closePath();
    this.ctx.stroke();
  }

  fillText(text: string, x: number, y: number, style: TextStyle): void {
    this.ctx.font = style.font;
    this.ctx.textBaseline = 'alphabetic';
    this.ctx.fillStyle = style.color;
    this.ctx.fillText(text, x, y);
  }

  strokeText(text: string, x: number, y: number, style: TextStyle & { readonly width: number }): void {
    this.ctx.font = style.font;
    this.ctx.textBaseline = 'alphabetic';
    applyStroke(this.ctx, style, 'round', 'round');
    this.ctx.strokeText(text, x, y);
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
