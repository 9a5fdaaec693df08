// The capture toolbar's rules: its tools, its swatches and what each control makes of the style.

import { COLOR_KEYS, type ColorKey } from '../colors';
import { presetFontSize, presetStrokeWidth } from '../annotation-canvas';
import { type AnnotationStyle, type InkToken, type SizePreset } from '../drawings/annotations';

/** The toolbar's tools in their order (the overlay has no hand tool). */
export const CAPTURE_TOOLS = ['select', 'rect', 'ellipse', 'arrow', 'line', 'freehand', 'text'] as const;
export type CaptureTool = (typeof CAPTURE_TOOLS)[number];

/** The swatches in their order: the default ink first, then the palette. */
export const SWATCH_KEYS: readonly ColorKey[] = COLOR_KEYS;

const DEFAULT_STROKE_WIDTH = 4;

/** The pending style before a region is accepted. */
export const INITIAL_PENDING_STYLE: AnnotationStyle = { colorToken: 'default', strokeWidth: DEFAULT_STROKE_WIDTH, halo: true };

/** The pending style once a region is accepted: drawn in the region's default ink. */
export function pendingStyleFor(ink: InkToken): AnnotationStyle {
  return { colorToken: ink, strokeWidth: DEFAULT_STROKE_WIDTH, halo: true };
}

export function swatchPatch(key: ColorKey, defaultInk: InkToken): Partial<AnnotationStyle> {
  return { colorToken: key === 'default' ? defaultInk : key };
}

/** `default` stands for the default ink; every other swatch for its own key. */
export function isSwatchActive(key: ColorKey, style: AnnotationStyle, defaultInk: InkToken): boolean {
  if (key === 'default') return style.colorToken === 'default' || style.colorToken === defaultInk;
  return style.colorToken === key;
}

/**
 * A size preset applied at `scale` drawing pixels per CSS pixel: the font size of text (whole
 * pixels), otherwise the stroke width (one decimal).
 */
export function sizePresetPatch(preset: SizePreset, textMode: boolean, scale: number): Partial<AnnotationStyle> {
  const s = Number.isFinite(scale) && scale > 0 ? scale : 1;
  return textMode ? { fontSize: presetFontSize(preset, s) } : { strokeWidth: presetStrokeWidth(preset, s) };
}

export function isHaloOn(style: AnnotationStyle): boolean {
  return style.halo !== false;
}

export function haloPatch(style: AnnotationStyle): Partial<AnnotationStyle> {
  return { halo: style.halo === false };
}

export function mergeStyle(style: AnnotationStyle, patch: Partial<AnnotationStyle>): AnnotationStyle {
  return { ...style, ...patch };
}
