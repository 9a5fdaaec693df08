// The drawing operations of a surface, written once over the 2D context that both canvases offer:
// the page's HTML canvas and the Skia canvas the tests and benchmarks run in Node. Each canvas adds
// only what differs between them: drawing images, reading pixels back and encoding.

import type { Point, RgbaPixels } from '../annotations';
import type { CanvasSurface, DecodedImage, PolylineStyle, StrokeStyle, TextStyle } from './canvasServices';

/** The part of a 2D context the shared operations use; the styles are only ever written. */
export interface Drawing2D {
  fillStyle: unknown;
  strokeStyle: unknown;
  lineWidth: number;
  lineCap: unknown;
  lineJoin: unknown;
  font: string;
  textBaseline: unknown;
  fillRect(x: number, y: number, width: number, height: number): void;
  strokeRect(x: number, y: number, width: number, height: number): void;
  beginPath(): void;
  closePath(): void;
  moveTo(x: number, y: number): void;
  lineTo(x: number, y: number): void;
  ellipse(x: number, y: number, rx: number, ry: number, rotation: number, start: number, end: number): void;
  stroke(): void;
  fill(): void;
  fillText(text: string, x: number, y: number): void;
  strokeText(text: string, x: number, y: number): void;
}

export abstract class Context2DSurface<C extends Drawing2D> implements CanvasSurface {
  constructor(
    readonly width: number,
    readonly height: number,
    readonly ctx: C,
  ) {}

  abstract drawBackdrop(image: DecodedImage): void;
  abstract drawImageRegion(image: DecodedImage, x: number, y: number, width: number, height: number): void;
  abstract readPixels(): RgbaPixels | null;
  abstract asImage(): DecodedImage;
  abstract toPng(): Promise<Uint8Array>;
  abstract toJpeg(quality: number): Promise<Uint8Array>;

  fillBackground(color: string): void {
    this.ctx.fillStyle = color;
    this.ctx.fillRect(0, 0, this.width, this.height);
  }

  strokeRect(x: number, y: number, width: number, height: number, stroke: StrokeStyle): void {
    this.applyStroke(stroke);
    this.ctx.strokeRect(x, y, width, height);
  }

  strokeEllipse(cx: number, cy: number, rx: number, ry: number, stroke: StrokeStyle): void {
    this.applyStroke(stroke);
    this.ctx.beginPath();
    this.ctx.ellipse(cx, cy, rx, ry, 0, 0, Math.PI * 2);
    this.ctx.stroke();
  }

  strokeLine(x1: number, y1: number, x2: number, y2: number, stroke: StrokeStyle): void {
    this.applyStroke(stroke);
    this.ctx.beginPath();
    this.ctx.moveTo(x1, y1);
    this.ctx.lineTo(x2, y2);
    this.ctx.stroke();
  }

  strokePolyline(points: readonly Point[], stroke: PolylineStyle): void {
    this.applyStroke(stroke, stroke.cap, stroke.join);
    this.trace(points);
    this.ctx.stroke();
  }

  fillPolygon(points: readonly Point[], color: string): void {
    this.ctx.fillStyle = color;
    this.trace(points);
    this.ctx.closePath();
    this.ctx.fill();
  }

  strokePolygon(points: readonly Point[], stroke: PolylineStyle): void {
    this.applyStroke(stroke, stroke.cap, stroke.join);
    this.trace(points);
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
    this.applyStroke(style, 'round', 'round');
    this.ctx.strokeText(text, x, y);
  }

  private applyStroke(stroke: StrokeStyle, cap: CanvasLineCap = 'butt', join: CanvasLineJoin = 'miter'): void {
    this.ctx.strokeStyle = stroke.color;
    this.ctx.lineWidth = stroke.width;
    this.ctx.lineCap = cap;
    this.ctx.lineJoin = join;
  }

  private trace(points: readonly Point[]): void {
    this.ctx.beginPath();
    points.forEach(([x, y], i) => (i === 0 ? this.ctx.moveTo(x, y) : this.ctx.lineTo(x, y)));
  }
}
