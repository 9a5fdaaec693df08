// A drawing and its annotations turned into a scene: the backdrop or fill, then one shape per
// annotation with its colours and widths resolved. Every raster output and the SVG text are drawn
// from a scene.

import {
  DEFAULT_FONT_SIZE,
  TEXT_BASELINE,
  arrowHeadLength,
  arrowHeadPoints,
  colorTokenHex,
  effectiveStrokeWidth,
  haloColor,
  haloWidth,
  isHaloOn,
  layoutText,
  readGeometry,
  readStyle,
  type InkToken,
  type Point,
} from '../annotations';
import type { Bounds } from '../annotations/geometry';
import { drawingBackgroundColor, type RenderMode } from './backgroundColors';

/** What a render needs of a drawing row. */
export interface SceneDrawing {
  readonly id: string;
  readonly hasBackdrop: boolean;
  readonly background: string;
  readonly width: number;
  readonly height: number;
}

/** What a render needs of an annotation: stored records and typed ones alike. */
export interface SceneAnnotation {
  readonly id: string;
  readonly geometry: unknown;
  readonly style: unknown;
  readonly text: string | null;
}

export interface RenderOptions {
  /** The colour scheme the picture is made for. */
  readonly mode: RenderMode;
  readonly defaultInkToken: InkToken;
}

export interface Paint {
  readonly color: string;
  readonly width: number;
}

type SceneBackdrop = { readonly kind: 'image' } | { readonly kind: 'fill'; readonly color: string };

interface Stroked {
  readonly annotationId: string;
  readonly stroke: Paint;
  readonly halo: Paint | null;
}

interface BoxShape extends Stroked {
  readonly kind: 'rect' | 'ellipse';
  readonly bounds: Bounds;
}

interface LineShape extends Stroked {
  readonly kind: 'line';
  readonly x1: number;
  readonly y1: number;
  readonly x2: number;
  readonly y2: number;
}

interface ArrowShape extends Omit<LineShape, 'kind'> {
  readonly kind: 'arrow';
  readonly headPoints: readonly [Point, Point, Point];
}

interface FreehandShape extends Stroked {
  readonly kind: 'freehand';
  readonly points: readonly Point[];
}

interface TextShape {
  readonly kind: 'text';
  readonly annotationId: string;
  readonly x: number;
  readonly baselineY: number;
  readonly fontSize: number;
  /** dy is the line's offset below the first baseline. */
  readonly lines: readonly { readonly text: string; readonly dy: number }[];
  readonly color: string;
  readonly halo: Paint | null;
}

export type SceneShape = BoxShape | LineShape | ArrowShape | FreehandShape | TextShape;

export interface DrawingScene {
  readonly width: number;
  readonly height: number;
  readonly backdrop: SceneBackdrop;
  readonly shapes: readonly SceneShape[];
}

function shapeOf(annotation: SceneAnnotation, defaultInk: InkToken): SceneShape | null {
  const geometry = readGeometry(annotation.geometry);
  if (geometry === null) return null;
  const style = readStyle(annotation.style);
  const sw = effectiveStrokeWidth(style);
  const color = colorTokenHex(style.colorToken);
  const haloed = isHaloOn(style);
  const halo = (width: number): Paint | null => (haloed ? { color: haloColor(defaultInk, style.colorToken), width } : null);
  const base = { annotationId: annotation.id, stroke: { color, width: sw }, halo: halo(haloWidth(sw, 1)) };
  switch (geometry.kind) {
    case 'rect':
    case 'ellipse':
      return { kind: geometry.kind, ...base, bounds: { x: geometry.x, y: geometry.y, width: geometry.w, height: geometry.h } };
    case 'line':
      return { kind: 'line', ...base, x1: geometry.x1, y1: geometry.y1, x2: geometry.x2, y2: geometry.y2 };
    case 'arrow':
      return {
        kind: 'arrow',
        ...base,
        x1: geometry.x1,
        y1: geometry.y1,
        x2: geometry.x2,
        y2: geometry.y2,
        headPoints: arrowHeadPoints(geometry, arrowHeadLength(sw, 1)),
      };
    case 'freehand':
      return { kind: 'freehand', ...base, points: geometry.points };
    case 'text': {
      const fontSize = style.fontSize ?? DEFAULT_FONT_SIZE;
      const lines = layoutText(annotation.text ?? '', fontSize).lines.map((line) => ({ text: line.text, dy: line.offset }));
      return {
        kind: 'text',
        annotationId: annotation.id,
        x: geometry.x,
        baselineY: geometry.y + fontSize * TEXT_BASELINE,
        fontSize,
        lines,
        color,
        halo: halo(Math.max(2, sw)),
      };
    }
  }
}

/** The scene of a drawing: its backdrop (or fill for the mode) and its annotations in the order given. */
export function buildDrawingScene(drawing: SceneDrawing, annotations: readonly SceneAnnotation[], options: RenderOptions): DrawingScene {
  const backdrop: SceneBackdrop = drawing.hasBackdrop
    ? { kind: 'image' }
    : { kind: 'fill', color: drawingBackgroundColor(drawing.background, options.mode) };
  const shapes: SceneShape[] = [];
  for (const annotation of annotations) {
    const shape = shapeOf(annotation, options.defaultInkToken);
    if (shape !== null) shapes.push(shape);
  }
  return { width: drawing.width, height: drawing.height, backdrop, shapes };
}

const scalePoint = ([x, y]: Point, f: number): Point => [x * f, y * f];
const scalePaint = (paint: Paint | null, f: number): Paint | null =>
  paint === null ? null : { color: paint.color, width: paint.width * f };

function scaleShape(shape: SceneShape, f: number): SceneShape {
  if (shape.kind === 'text') {
    return {
      ...shape,
      x: shape.x * f,
      baselineY: shape.baselineY * f,
      fontSize: shape.fontSize * f,
      lines: shape.lines.map((line) => ({ text: line.text, dy: line.dy * f })),
      halo: scalePaint(shape.halo, f),
    };
  }
  const stroke = { color: shape.stroke.color, width: shape.stroke.width * f };
  const halo = scalePaint(shape.halo, f);
  switch (shape.kind) {
    case 'rect':
    case 'ellipse': {
      const b = shape.bounds;
      return { ...shape, stroke, halo, bounds: { x: b.x * f, y: b.y * f, width: b.width * f, height: b.height * f } };
    }
    case 'line':
      return { ...shape, stroke, halo, x1: shape.x1 * f, y1: shape.y1 * f, x2: shape.x2 * f, y2: shape.y2 * f };
    case 'arrow': {
      const [a, b, c] = shape.headPoints;
      return {
        ...shape,
        stroke,
        halo,
        x1: shape.x1 * f,
        y1: shape.y1 * f,
        x2: shape.x2 * f,
        y2: shape.y2 * f,
        headPoints: [scalePoint(a, f), scalePoint(b, f), scalePoint(c, f)],
      };
    }
    case 'freehand':
      return { ...shape, stroke, halo, points: shape.points.map((p) => scalePoint(p, f)) };
  }
}

/** The scene with every coordinate, width and font size times f, at max(1, round(size × f)). */
export function scaleScene(scene: DrawingScene, f: number): DrawingScene {
  if (f === 1) return scene;
  return {
    width: Math.max(1, Math.round(scene.width * f)),
    height: Math.max(1, Math.round(scene.height * f)),
    backdrop: scene.backdrop,
    shapes: scene.shapes.map((shape) => scaleShape(shape, f)),
  };
}
