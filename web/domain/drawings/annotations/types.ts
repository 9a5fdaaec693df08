// The annotation record: the vector shapes drawn over a drawing's backdrop or fill, in drawing
// pixels (origin top-left, x to the right, y downwards, floating point as the pointer gave them).

export type AnnotationKind = 'rect' | 'ellipse' | 'line' | 'arrow' | 'freehand' | 'text';

export const ANNOTATION_KINDS: readonly AnnotationKind[] = ['rect', 'ellipse', 'line', 'arrow', 'freehand', 'text'];

/** A point as [x, y]. */
export type Point = readonly [number, number];

/** Top-left corner and size; readers take |w| and |h|. */
interface BoxGeometry {
  readonly kind: 'rect' | 'ellipse';
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

/** Start and end point; an arrow's head sits at (x2, y2). */
export interface SegmentGeometry {
  readonly kind: 'line' | 'arrow';
  readonly x1: number;
  readonly y1: number;
  readonly x2: number;
  readonly y2: number;
}

interface FreehandGeometry {
  readonly kind: 'freehand';
  readonly points: readonly Point[];
}

/** Top-left anchor of a text block; its first baseline lies at y + 0.8 × font size. */
export interface TextGeometry {
  readonly kind: 'text';
  readonly x: number;
  readonly y: number;
}

export type AnnotationGeometry = BoxGeometry | SegmentGeometry | FreehandGeometry | TextGeometry;

export type InkToken = 'ink-dark' | 'ink-light';

export type ColorToken = InkToken | 'gray' | 'yellow' | 'coral' | 'cherry' | 'sand' | 'moss' | 'mint' | 'teal' | 'sky' | 'lilac' | 'plum';

/** Colour, stroke, halo and font size; fields a kind does not use are kept as they are. */
export interface AnnotationStyle {
  /** A `ColorToken`; anything else is drawn in ink-dark. */
  readonly colorToken: string;
  /** Drawing pixels; values ≤ 0 count as 1. */
  readonly strokeWidth: number;
  /** On unless it is false. */
  readonly halo?: boolean;
  /** Text size in drawing pixels; 20 when absent. */
  readonly fontSize?: number;
  /** Carried and compared as stored; nothing draws it. */
  readonly fill?: unknown;
}

/** One annotation as the pages hold it. */
export interface Annotation {
  readonly id: string;
  readonly drawingId: string;
  /** Always `geometry.kind`. */
  readonly type: AnnotationKind;
  readonly geometry: AnnotationGeometry;
  readonly style: AnnotationStyle;
  /** The text of a text annotation; null for the other kinds. */
  readonly text: string | null;
  /** Stacking order, ascending = further back. */
  readonly z: number;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly deviceId: string;
  readonly localSeq: number;
  readonly isDeleted: boolean;
}

/** What a creator supplies; the id travels beside it. */
export interface AnnotationInput {
  readonly type: AnnotationKind;
  readonly geometry: AnnotationGeometry;
  readonly style: AnnotationStyle;
  readonly text?: string | null;
  readonly z: number;
}

export type SizePreset = 'S' | 'M' | 'L';

/** Stroke widths of the size presets, in screen pixels. */
export const STROKE_PRESETS: Readonly<Record<SizePreset, number>> = { S: 2, M: 4, L: 8 };

/** Font sizes of the size presets, in screen pixels. */
export const FONT_PRESETS: Readonly<Record<SizePreset, number>> = { S: 14, M: 20, L: 28 };

/** Font size of a text annotation whose style has none. */
export const DEFAULT_FONT_SIZE = 20;
/** Line height of text as a factor of the font size. */
export const TEXT_LINE_HEIGHT = 1.3;
/** First baseline below the text anchor as a factor of the font size. */
export const TEXT_BASELINE = 0.8;
/** Half the opening angle of an arrow head. */
export const ARROW_HEAD_HALF_ANGLE = Math.PI / 7;
/** The font family every renderer draws text in. */
export const TEXT_FONT_FAMILY = 'Inter, sans-serif';

export function isAnnotationKind(value: unknown): value is AnnotationKind {
  return typeof value === 'string' && (ANNOTATION_KINDS as readonly string[]).includes(value);
}
