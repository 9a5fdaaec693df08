// What a press on the overlay met, described for the touch-diagnostics log: a region handle
// (and whether on its visible square), or the inside or outside of the region with the nearest
// handle when it is close.

import { NEAR_HANDLE_DISTANCE, REGION_HANDLE_HIT, REGION_HANDLE_SIZE } from './constants';
import { REGION_HANDLES, regionHandleHitRect, regionHandlePoint, type HitRect, type RegionHandle } from './handles';
import type { CaptureRegion, FrameSize } from './region';

export type RegionHit =
  | { readonly kind: 'handle'; readonly handle: RegionHandle; readonly visible: boolean }
  | { readonly kind: 'inside' | 'outside'; readonly near: { readonly handle: RegionHandle; readonly distance: number } | null };

export interface RegionPress {
  readonly clientX: number;
  readonly clientY: number;
  /** The window's inner width in CSS pixels. */
  readonly viewportWidth: number;
  readonly coarse: boolean;
}

function contains(rect: HitRect, x: number, y: number): boolean {
  return x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
}

function distanceTo(rect: HitRect, x: number, y: number): number {
  const dx = Math.max(rect.x - x, 0, x - (rect.x + rect.width));
  const dy = Math.max(rect.y - y, 0, y - (rect.y + rect.height));
  return Math.hypot(dx, dy);
}

export function regionHitTest(press: RegionPress, region: CaptureRegion, frame: FrameSize): RegionHit {
  const k = press.viewportWidth > 0 ? frame.width / press.viewportWidth : 1;
  const x = press.clientX * k;
  const y = press.clientY * k;
  const size = (press.coarse ? REGION_HANDLE_HIT.coarse : REGION_HANDLE_HIT.fine) * k;
  let near: { handle: RegionHandle; distance: number } | null = null;
  for (const handle of REGION_HANDLES) {
    const zone = regionHandleHitRect(handle, region, size);
    if (contains(zone, x, y)) {
      const point = regionHandlePoint(handle, region);
      const half = REGION_HANDLE_SIZE / 2;
      return { kind: 'handle', handle, visible: Math.abs(x - point.x) <= half && Math.abs(y - point.y) <= half };
    }
    const distance = distanceTo(zone, x, y) / k;
    if (near === null || distance < near.distance) near = { handle, distance };
  }
  const inside = x >= region.x && x <= region.x + region.w && y >= region.y && y <= region.y + region.h;
  return { kind: inside ? 'inside' : 'outside', near: near !== null && near.distance <= NEAR_HANDLE_DISTANCE ? near : null };
}

/** The log line of one press. */
export function regionHitLine(pointerType: string, press: RegionPress, hit: RegionHit): string {
  const size = press.coarse ? REGION_HANDLE_HIT.coarse : REGION_HANDLE_HIT.fine;
  const type = pointerType === '' ? 'empty' : pointerType;
  let what: string;
  if (hit.kind === 'handle') {
    what = `hit=${hit.handle} visible=${hit.visible}`;
  } else {
    what = `hit=${hit.kind}`;
    if (hit.near !== null) what += ` near=${hit.near.handle} dist=${hit.near.distance.toFixed(1)}`;
  }
  return `pointerdown pointerType=${type} css=${Math.round(press.clientX)},${Math.round(press.clientY)} ${what} coarse=${press.coarse} hitZone=${size}x${size}`;
}
