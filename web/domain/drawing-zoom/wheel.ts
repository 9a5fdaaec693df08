// Ctrl+wheel and pinch zoom: the requests of one animation frame, the zoom they lead to, and the
// scroll that keeps the drawing point under the pointer in place.

import { clampZoom, type ZoomRect } from './zoom';

const WHEEL_STEP = 1.1;

export type ZoomRequest =
  | { readonly kind: 'factor'; readonly clientX: number; readonly clientY: number; readonly factor: number }
  | { readonly kind: 'percent'; readonly clientX: number; readonly clientY: number; readonly percent: number };

/** Up zooms in by 1.1, anything else zooms out by 1/1.1. */
export function wheelFactor(deltaY: number): number {
  return deltaY < 0 ? WHEEL_STEP : 1 / WHEEL_STEP;
}

/** Folds a new request into the one waiting for this frame: factors multiply, anything else replaces it. */
export function mergeZoomRequest(waiting: ZoomRequest | null, next: ZoomRequest): ZoomRequest {
  if (waiting !== null && waiting.kind === 'factor' && next.kind === 'factor') {
    return { ...next, factor: waiting.factor * next.factor };
  }
  return next;
}

/** The zoom a request leads to from `zoom`. */
export function resolveZoomRequest(zoom: number, request: ZoomRequest): number {
  return request.kind === 'factor' ? clampZoom(zoom * request.factor) : clampZoom(request.percent);
}

export interface ScrollPosition {
  readonly scrollLeft: number;
  readonly scrollTop: number;
}

function anchorAxis(scroll: number, pointer: number, oldStart: number, oldSize: number, newStart: number, newSize: number): number {
  const f = (scroll + pointer - oldStart) / oldSize;
  return newStart + f * newSize - pointer;
}

/** The scroll after a zoom that keeps the point under the pointer (relative to the area's client box) in place. */
export function anchoredScroll(
  scroll: ScrollPosition,
  pointer: { readonly x: number; readonly y: number },
  before: ZoomRect,
  after: ZoomRect,
): ScrollPosition {
  return {
    scrollLeft: anchorAxis(scroll.scrollLeft, pointer.x, before.left, before.width, after.left, after.width),
    scrollTop: anchorAxis(scroll.scrollTop, pointer.y, before.top, before.height, after.top, after.height),
  };
}

export interface PinchState {
  readonly startPercent: number;
  readonly lastPercent: number;
  readonly updates: number;
}

/** One pinch update: the start zoom times the scale; a scale that is not a positive finite number keeps the start. */
export function pinchUpdate(pinch: PinchState, scale: number): PinchState {
  const percent = Number.isFinite(scale) && scale > 0 ? clampZoom(pinch.startPercent * scale) : pinch.startPercent;
  return { startPercent: pinch.startPercent, lastPercent: percent, updates: pinch.updates + 1 };
}

export interface PinchEvent {
  readonly label: string;
  readonly phase: 'begin' | 'update' | 'end';
  readonly scale: number;
  readonly x: number;
  readonly y: number;
}

/** The payload of "native-pinch-zoom", or null when any field is missing or of the wrong kind. */
export function readPinchEvent(payload: unknown): PinchEvent | null {
  if (typeof payload !== 'object' || payload === null) return null;
  const p = payload as Record<string, unknown>;
  if (typeof p.label !== 'string') return null;
  if (p.phase !== 'begin' && p.phase !== 'update' && p.phase !== 'end') return null;
  for (const key of ['scale', 'x', 'y'] as const) {
    const value = p[key];
    if (typeof value !== 'number' || !Number.isFinite(value)) return null;
  }
  return { label: p.label, phase: p.phase, scale: p.scale as number, x: p.x as number, y: p.y as number };
}
