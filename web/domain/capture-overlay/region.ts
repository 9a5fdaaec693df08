// Regions of the frozen frame: the box a pointer drag spans, kept inside the frame so that a
// pointer that leaves the monitor never makes a negative or oversized region.

import { MIN_CAPTURE_REGION } from './constants';

/** A rectangle in frame pixels; w and h are never negative. */
export interface CaptureRegion {
  readonly x: number;
  readonly y: number;
  readonly w: number;
  readonly h: number;
}

export interface FramePoint {
  readonly x: number;
  readonly y: number;
}

export interface FrameSize {
  readonly width: number;
  readonly height: number;
}

const clamp = (value: number, low: number, high: number): number => Math.min(Math.max(value, low), high);

/** The point moved inside 0…width and 0…height. */
export function clampToFrame(point: FramePoint, frame: FrameSize): FramePoint {
  return { x: clamp(point.x, 0, frame.width), y: clamp(point.y, 0, frame.height) };
}

/** The box between two points, its top-left corner at the smaller coordinates. */
export function boxBetween(a: FramePoint, b: FramePoint): CaptureRegion {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), w: Math.abs(b.x - a.x), h: Math.abs(b.y - a.y) };
}

/**
 * A window position in frame pixels: the frame is stretched over the whole window. A window
 * without size maps everything to the origin.
 */
export function mapToFrame(clientX: number, clientY: number, viewport: FrameSize, frame: FrameSize): FramePoint {
  if (viewport.width <= 0 || viewport.height <= 0) return { x: 0, y: 0 };
  return { x: (clientX / viewport.width) * frame.width, y: (clientY / viewport.height) * frame.height };
}

/** The region of a selection drag from `start` to the pointer, both held inside the frame. */
export function selectionRegion(start: FramePoint, pointer: FramePoint, frame: FrameSize): CaptureRegion {
  return boxBetween(clampToFrame(start, frame), clampToFrame(pointer, frame));
}

/** Whether the region is big enough to be kept on release. */
export function isRegionLargeEnough(region: CaptureRegion, minimum: number = MIN_CAPTURE_REGION): boolean {
  return region.w >= minimum && region.h >= minimum;
}

/** The region on whole pixels, as it is accepted. */
export function roundRegion(region: CaptureRegion): CaptureRegion {
  return { x: Math.round(region.x), y: Math.round(region.y), w: Math.round(region.w), h: Math.round(region.h) };
}
