// The eight handles that adjust an accepted region: where each sits, where it takes presses, and
// what a drag of it makes of the region.

import type { CaptureRegion, FramePoint, FrameSize } from './region';
import { boxBetween } from './region';

export type RegionHandle = 'tl' | 'tr' | 'bl' | 'br' | 'n' | 's' | 'e' | 'w';

/** In the order hit tests try them. */
export const REGION_HANDLES: readonly RegionHandle[] = ['tl', 'tr', 'bl', 'br', 'n', 's', 'e', 'w'];

export const REGION_HANDLE_CURSORS: Readonly<Record<RegionHandle, string>> = {
  tl: 'nwse-resize',
  tr: 'nesw-resize',
  bl: 'nesw-resize',
  br: 'nwse-resize',
  n: 'ns-resize',
  s: 'ns-resize',
  e: 'ew-resize',
  w: 'ew-resize',
};

export interface HitRect {
  readonly x: number;
  readonly y: number;
  readonly width: number;
  readonly height: number;
}

type Side = 'start' | 'middle' | 'end';

const HORIZONTAL: Readonly<Record<RegionHandle, Side>> = {
  tl: 'start',
  bl: 'start',
  w: 'start',
  tr: 'end',
  br: 'end',
  e: 'end',
  n: 'middle',
  s: 'middle',
};
const VERTICAL: Readonly<Record<RegionHandle, Side>> = {
  tl: 'start',
  tr: 'start',
  n: 'start',
  bl: 'end',
  br: 'end',
  s: 'end',
  w: 'middle',
  e: 'middle',
};

function sidePoint(side: Side, start: number, length: number): number {
  if (side === 'start') return start;
  if (side === 'end') return start + length;
  return start + length / 2;
}

export function regionHandlePoint(handle: RegionHandle, region: CaptureRegion): FramePoint {
  return { x: sidePoint(HORIZONTAL[handle], region.x, region.w), y: sidePoint(VERTICAL[handle], region.y, region.h) };
}

/**
 * One axis of a hit zone: a side handle reaches `size` outwards and at most a quarter of the
 * region inwards, so that a small region keeps its middle free.
 */
function span(side: Side, start: number, length: number, size: number): [number, number] {
  const inward = Math.min(size / 2, length / 4);
  if (side === 'start') return [start - size, start + inward];
  if (side === 'end') return [start + length - inward, start + length + size];
  const middle = start + length / 2;
  return [middle - inward, middle + inward];
}

/** The zone that takes presses for `handle`, `size` being the hit size in frame pixels. */
export function regionHandleHitRect(handle: RegionHandle, region: CaptureRegion, size: number): HitRect {
  const [x0, x1] = span(HORIZONTAL[handle], region.x, region.w, size);
  const [y0, y1] = span(VERTICAL[handle], region.y, region.h, size);
  return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
}

/** The point that stays where it is while `handle` is dragged, and the point the pointer moves. */
function fixedAndMoving(handle: RegionHandle, region: CaptureRegion, p: FramePoint): [FramePoint, FramePoint] {
  const { x, y, w, h } = region;
  switch (handle) {
    case 'tl':
      return [{ x: x + w, y: y + h }, p];
    case 'tr':
      return [{ x, y: y + h }, p];
    case 'bl':
      return [{ x: x + w, y }, p];
    case 'br':
      return [{ x, y }, p];
    case 'n':
      return [
        { x: x + w, y: y + h },
        { x, y: p.y },
      ];
    case 's':
      return [
        { x, y },
        { x: x + w, y: p.y },
      ];
    case 'w':
      return [
        { x: x + w, y: y + h },
        { x: p.x, y },
      ];
    case 'e':
      return [
        { x, y },
        { x: p.x, y: y + h },
      ];
  }
}

/**
 * One axis of the minimum: a side under `minimum` is laid from the fixed point away from it, and
 * moved back inside the frame when that would pass the frame's edge.
 */
function atLeast(start: number, length: number, fixed: number, minimum: number, limit: number): [number, number] {
  if (length >= minimum) return [start, length];
  const laid = fixed > start ? fixed - minimum : fixed;
  const inside = Math.min(Math.max(laid, 0), Math.max(limit - minimum, 0));
  return [inside, Math.min(minimum, limit)];
}

/**
 * The region while `handle` is dragged to `pointer`: the pointer is rounded and held inside the
 * frame, the fixed side stays, dragging past it flips the region, and each side is at least
 * `minimum` long.
 */
export function resizeRegion(
  region: CaptureRegion,
  handle: RegionHandle,
  pointer: FramePoint,
  frame: FrameSize,
  minimum: number,
): CaptureRegion {
  const p = {
    x: Math.min(Math.max(Math.round(pointer.x), 0), frame.width),
    y: Math.min(Math.max(Math.round(pointer.y), 0), frame.height),
  };
  const [fixed, moving] = fixedAndMoving(handle, region, p);
  const box = boxBetween(fixed, moving);
  const [x, w] = atLeast(box.x, box.w, fixed.x, minimum, frame.width);
  const [y, h] = atLeast(box.y, box.h, fixed.y, minimum, frame.height);
  return { x, y, w, h };
}
