// The gallery's zoom: three steps with their row heights, the steps keys and the wheel move, and
// the wheel's deltas summed per frame with a carried remainder.

import type { DrawingsGalleryZoom } from '../../platform/settings';

export type GalleryZoom = DrawingsGalleryZoom;

export const GALLERY_ZOOM_STEPS: readonly GalleryZoom[] = ['small', 'medium', 'large'];

export const GALLERY_ZOOM_TARGET: Readonly<Record<GalleryZoom, number>> = { small: 96, medium: 180, large: 270 };

/** The step `delta` steps away, held between the smallest and the largest. */
export function zoomStepBy(step: GalleryZoom, delta: number): GalleryZoom {
  const index = GALLERY_ZOOM_STEPS.indexOf(step);
  const next = Math.max(0, Math.min(GALLERY_ZOOM_STEPS.length - 1, index + Math.trunc(delta)));
  return GALLERY_ZOOM_STEPS[next] ?? step;
}

export interface ZoomKeyPress {
  readonly key: string;
  readonly ctrlKey: boolean;
  readonly metaKey: boolean;
  readonly altKey: boolean;
}

/** The step a zoom key moves to, or null when the press is no zoom key. */
export function zoomStepForKey(step: GalleryZoom, press: ZoomKeyPress): GalleryZoom | null {
  if (!(press.ctrlKey || press.metaKey) || press.altKey) return null;
  switch (press.key) {
    case '=':
    case '+':
      return zoomStepBy(step, 1);
    case '-':
    case '_':
      return zoomStepBy(step, -1);
    case '0':
      return 'medium';
    default:
      return null;
  }
}

const LINE_PIXELS = 40;
const PAGE_PIXELS = 800;
const WHEEL_STEP_PIXELS = 100;

/** A wheel event's vertical delta in pixels (delta mode 0 pixels, 1 lines, 2 pages). */
export function wheelPixels(deltaY: number, deltaMode: number): number {
  if (deltaMode === 1) return deltaY * LINE_PIXELS;
  if (deltaMode === 2) return deltaY * PAGE_PIXELS;
  return deltaY;
}

export interface WheelFrame {
  /** Zoom steps to take: positive enlarges. */
  readonly steps: number;
  readonly remainder: number;
}

/**
 * One frame of wheel zoom: the frame's summed delta plus the carried remainder, unless the
 * remainder points the other way (then it is dropped). Wheeling away from the user enlarges.
 */
export function wheelFrame(remainder: number, delta: number): WheelFrame {
  const carried = remainder !== 0 && Math.sign(remainder) !== Math.sign(delta) ? 0 : remainder;
  const n = delta + carried;
  const whole = Math.trunc(n / WHEEL_STEP_PIXELS);
  return { steps: whole === 0 ? 0 : -whole, remainder: n - WHEEL_STEP_PIXELS * whole };
}
