// Zoom values of the drawing panel: the clamp, the fit, the presets and where the canvas sits in
// the scroll area at a zoom.

const MIN_ZOOM = 10;
const MAX_ZOOM = 1000;
/** The margin around the canvas inside the scroll area, in CSS pixels. */
const CANVAS_INSET = 12;

/** The zoom menu's fixed choices, in percent. */
export const ZOOM_PRESETS: readonly number[] = [100, 150, 200, 500, 1000];

export interface Size {
  readonly width: number;
  readonly height: number;
}

/** A percent rounded to an integer within 10..1000; anything that is not a finite number is 100. */
export function clampZoom(value: number): number {
  if (!Number.isFinite(value)) return 100;
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, Math.round(value)));
}

/**
 * The zoom that shows the whole drawing inside the viewport's inset box, never above 100 %. The
 * percent is rounded down: rounded up, the canvas would come out a few pixels larger than the box
 * and the fitted drawing would scroll.
 */
export function fitZoom(drawing: Size, viewport: Size): number {
  if (!(drawing.width > 0) || !(drawing.height > 0)) return 100;
  // Whole pixels: a fractional viewport must not let the rounded canvas size pass the box either.
  const availableWidth = Math.max(0, Math.floor(viewport.width - 2 * CANVAS_INSET));
  const availableHeight = Math.max(0, Math.floor(viewport.height - 2 * CANVAS_INSET));
  const ratio = Math.min(availableWidth / drawing.width, availableHeight / drawing.height, 1);
  // The small allowance keeps an exact ratio such as 0.29 (28.999… in floating point) at 29.
  return clampZoom(Math.floor(ratio * 100 + 1e-9));
}

/** The canvas box in the scroll area's content, in pixels. */
export interface ZoomRect {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

function placeAxis(viewport: number, length: number): number {
  const available = Math.max(0, viewport - 2 * CANVAS_INSET);
  return length <= available ? Math.round((viewport - length) / 2) : CANVAS_INSET;
}

/** Centred per axis when it fits the inset box, else starting at the inset so the area scrolls. */
export function canvasRectAt(drawing: Size, viewport: Size, zoom: number): ZoomRect {
  const width = Math.max(1, Math.round((drawing.width * zoom) / 100));
  const height = Math.max(1, Math.round((drawing.height * zoom) / 100));
  return { left: placeAxis(viewport.width, width), top: placeAxis(viewport.height, height), width, height };
}

/** The size of the scrolled content that holds the canvas with its inset on the far sides. */
export function scrollContentSize(rect: ZoomRect, viewport: Size): Size {
  return {
    width: Math.max(viewport.width, rect.left + rect.width + CANVAS_INSET),
    height: Math.max(viewport.height, rect.top + rect.height + CANVAS_INSET),
  };
}
