// What the renderer needs of a 2D raster engine. The page gives an HTML canvas (pageCanvasServices);
// any engine with these operations, PNG and JPEG encoders and a resampling decoder will do.

import type { Point, RgbaPixels } from '../annotations';

/** A decoded picture; `close` (when present) releases it once it has been drawn. */
export interface DecodedImage {
  readonly width: number;
  readonly height: number;
  close?(): void;
}

export interface StrokeStyle {
  readonly color: string;
  readonly width: number;
}

export interface PolylineStyle extends StrokeStyle {
  readonly cap: 'butt' | 'round';
  readonly join: 'miter' | 'round';
}

export interface TextStyle {
  /** The CSS font, such as "20px Inter, sans-serif". */
  readonly font: string;
  readonly color: string;
}

export interface CanvasSurface {
  readonly width: number;
  readonly height: number;
  /** Paints the whole surface in one colour. */
  fillBackground(color: string): void;
  /** Draws the image stretched over the whole surface. */
  drawBackdrop(image: DecodedImage): void;
  strokeRect(x: number, y: number, width: number, height: number, stroke: StrokeStyle): void;
  /** The ellipse of centre (cx, cy) with radii rx, ry. */
  strokeEllipse(cx: number, cy: number, rx: number, ry: number, stroke: StrokeStyle): void;
  /** A segment with butt caps. */
  strokeLine(x1: number, y1: number, x2: number, y2: number, stroke: StrokeStyle): void;
  strokePolyline(points: readonly Point[], stroke: PolylineStyle): void;
  fillPolygon(points: readonly Point[], color: string): void;
  strokePolygon(points: readonly Point[], stroke: PolylineStyle): void;
  /** Text at an alphabetic baseline. */
  fillText(text: string, x: number, y: number, style: TextStyle): void;
  strokeText(text: string, x: number, y: number, style: TextStyle & { readonly width: number }): void;
  /** The pixels of the region (x, y, width, height) of `image` drawn at this surface's origin. */
  drawImageRegion(image: DecodedImage, x: number, y: number, width: number, height: number): void;
  /** RGBA pixels of the whole surface, or null when the engine cannot read them back. */
  readPixels(): RgbaPixels | null;
  /** The surface as a picture that another surface can draw (a cropped backdrop, say). */
  asImage(): DecodedImage;
  toPng(): Promise<Uint8Array>;
  toJpeg(quality: number): Promise<Uint8Array>;
}

export interface CanvasServices {
  createSurface(width: number, height: number): CanvasSurface;
  decodeImage(png: Uint8Array): Promise<DecodedImage>;
  /** Decodes straight to max(1, round(width)) × max(1, round(height)) with high-quality resampling. */
  decodeImageScaled(png: Uint8Array, width: number, height: number): Promise<DecodedImage>;
  /** Resolves when the fonts that text is drawn in are ready. */
  fontsReady(): Promise<void>;
}
