// The page's canvas services: an HTML canvas per surface, images decoded by the browser (straight
// to the target size with high-quality resampling where a thumbnail asks for it), and the
// document's fonts.
//
// JPEG: every browser engine the pages run in (WebKitGTK here, chromium in the tests) encodes
// "image/jpeg" from a canvas. toBlob silently answers PNG for a type it cannot encode, so a
// thumbnail would be written as PNG under a ".jpg" name; the JPEG encoder checks the answered
// type and refuses anything else rather than write such a file.

import type { RgbaPixels } from '../annotations';
import type { CanvasServices, CanvasSurface, DecodedImage, PolylineStyle, StrokeStyle, TextStyle } from './canvasServices';
import type { Point } from '../annotations';

type Drawable = CanvasImageSource & DecodedImage;

function asDrawable(image: DecodedImage): Drawable {
  return image as Drawable;
}

function blobOf(canvas: HTMLCanvasElement, type: string, quality?: number): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, type, quality));
}

function tracePoints(ctx: CanvasRenderingContext2D, points: readonly Point[]): void {
  ctx.beginPath();
  points.forEach(([x, y], i) => (i === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
}

function applyStroke(
  ctx: CanvasRenderingContext2D,
  stroke: StrokeStyle,
  cap: CanvasLineCap = 'butt',
  join: CanvasLineJoin = 'miter',
): void {
  ctx.strokeStyle = stroke.color;
  ctx.lineWidth = stroke.width;
  ctx.lineCap = cap;
  ctx.lineJoin = join;
}

class PageSurface implements CanvasSurface {
  readonly width: number;
  readonly height: number;
  private readonly canvas: HTMLCanvasElement;
  private readonly ctx: CanvasRenderingContext2D;

  constructor(width: number, height: number) {
    this.width = width;
    this.height = height;
    this.canvas = document.createElement('canvas');
    this.canvas.width = width;
    this.canvas.height = height;
    const ctx = this.canvas.getContext('2d');
    if (ctx === null) throw new Error('drawingCanvas: 2D context unavailable');
    this.ctx = ctx;
  }

  fillBackground(color: string): void {
    this.ctx.fillStyle = color;
    this.ctx.fillRect(0, 0, this.width, this.height);
  }

  drawBackdrop(image: DecodedImage): void {
    this.ctx.imageSmoothingQuality = 'high';
    this.ctx.drawImage(asDrawable(image), 0, 0, this.width, this.height);
    image.close?.();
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
    tracePoints(this.ctx, points);
    this.ctx.stroke();
  }

  fillPolygon(points: readonly Point[], color: string): void {
    this.ctx.fillStyle = color;
    tracePoints(this.ctx, points);
    this.ctx.closePath();
    this.ctx.fill();
  }

  strokePolygon(points: readonly Point[], stroke: PolylineStyle): void {
    applyStroke(this.ctx, stroke, stroke.cap, stroke.join);
    tracePoints(this.ctx, points);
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
