// The paint of one annotation on the canvas: stroke colour, halo and hit widths, and the grey
// dashed look of an annotation that lies wholly outside the drawing.

import {
  colorTokenHex,
  effectiveStrokeWidth,
  haloColor,
  haloWidth,
  type AnnotationGeometry,
  type AnnotationStyle,
  type InkToken,
} from '../../domain/drawings/annotations';
import { isAnnotationVisible } from '../../domain/drawings/drafts/visibility';
import { STROKE_HIT, type PointerClass } from '../../domain/annotation-canvas';

const OUTSIDE_COLOR = 'var(--kelpa-on-surface-variant, #6b6875)';

export interface ShapePaint {
  readonly strokeWidth: number;
  readonly color: string;
  readonly dash: string | undefined;
  /** Null when no halo is drawn. */
  readonly halo: { readonly color: string; readonly width: number } | null;
  readonly hitWidth: number;
}

export function shapePaint(
  geometry: AnnotationGeometry,
  style: AnnotationStyle,
  defaultInk: InkToken,
  drawing: { readonly width: number; readonly height: number },
  scale: number,
  pointer: PointerClass,
): ShapePaint {
  const sw = effectiveStrokeWidth(style);
  const visible = isAnnotationVisible({ geometry, style }, drawing.width, drawing.height);
  return {
    strokeWidth: sw,
    color: visible ? colorTokenHex(style.colorToken) : OUTSIDE_COLOR,
    dash: visible ? undefined : '3 2',
    halo: visible && style.halo !== false ? { color: haloColor(defaultInk, style.colorToken), width: haloWidth(sw, scale) } : null,
    hitWidth: Math.max(sw, STROKE_HIT[pointer] * scale),
  };
}
