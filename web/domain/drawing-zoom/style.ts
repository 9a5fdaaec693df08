// What the edit controls make of a style: the size presets at the displayed scale, so a size looks
// the same on screen at any zoom.

import { presetFontSize, presetStrokeWidth } from '../annotation-canvas';
import type { AnnotationStyle, SizePreset } from '../drawings/annotations';

/** Drawing pixels per displayed pixel; 1 before the canvas has a width. */
function displayRatio(drawingWidth: number, shownWidth: number): number {
  return shownWidth > 0 && drawingWidth > 0 ? drawingWidth / shownWidth : 1;
}

/** A text size (whole pixels) in text mode, else a stroke width (one decimal). */
export function sizeStylePatch(preset: SizePreset, textMode: boolean, drawingWidth: number, shownWidth: number): Partial<AnnotationStyle> {
  const r = displayRatio(drawingWidth, shownWidth);
  return textMode ? { fontSize: presetFontSize(preset, r) } : { strokeWidth: presetStrokeWidth(preset, r) };
}
