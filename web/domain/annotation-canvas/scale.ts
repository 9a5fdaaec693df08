// The canvas scale (drawing pixels per CSS pixel), pointer mapping and the size presets turned
// into drawing pixels.

import { FONT_PRESETS, STROKE_PRESETS, type AnnotationStyle, type Point, type SizePreset } from '../drawings/annotations';

/** Drawing width over the element's CSS width; 1 while the element has no width. */
export function canvasScale(drawingWidth: number, cssWidth: number): number {
  return cssWidth > 0 && Number.isFinite(cssWidth) ? drawingWidth / cssWidth : 1;
}

export interface ElementBox {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** A client position in drawing pixels; not clamped. An element without size maps everything to (0, 0). */
export function mapPointer(clientX: number, clientY: number, box: ElementBox, width: number, height: number): Point {
  if (!(box.width > 0) || !(box.height > 0)) return [0, 0];
  return [((clientX - box.left) / box.width) * width, ((clientY - box.top) / box.height) * height];
}

/** The preset's stroke width in drawing pixels, rounded to one decimal. */
export function presetStrokeWidth(preset: SizePreset, scale: number): number {
  return Math.round(STROKE_PRESETS[preset] * scale * 10) / 10;
}

/** The preset's font size in drawing pixels, rounded to a whole number. */
export function presetFontSize(preset: SizePreset, scale: number): number {
  return Math.round(FONT_PRESETS[preset] * scale);
}

/** The style a new shape starts with: the pending style with the preset's stroke width. */
export function newShapeStyle(pending: AnnotationStyle, preset: SizePreset, scale: number): AnnotationStyle {
  return { ...pending, strokeWidth: presetStrokeWidth(preset, scale) };
}

/** The style a new text starts with: the pending style with the preset's font size. */
export function newTextStyle(pending: AnnotationStyle, preset: SizePreset, scale: number): AnnotationStyle {
  return { ...pending, fontSize: presetFontSize(preset, scale) };
}
