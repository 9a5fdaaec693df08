// Wheel events that a touch screen produces while a finger moves over a scrolling zone, and the
// momentum events after it lifts: native scrolling while the finger is down, and after it lifts
// either a step to the next panel (a fling), a settle on the nearest panel, or nothing.

export interface WheelSample {
  /** Delta along the zone's axis (x in a row, y in a column). */
  readonly along: number;
  readonly across: number;
}

export interface TouchTrack {
  readonly startedAt: number;
  readonly zoneOffsetAtStart: number;
  readonly innerOffsetAtStart: number | null;
  /** The last eight samples. */
  readonly samples: readonly WheelSample[];
  readonly stepped: boolean;
}

const TRACK_SAMPLES = 8;
/** A tail slower than this (px per second along the axis) settles instead of stepping. */
const FLING_SPEED = 1000;

export function withSample(track: TouchTrack, sample: WheelSample): TouchTrack {
  return { ...track, samples: [...track.samples, sample].slice(-TRACK_SAMPLES) };
}

/** Forward (+1), back (-1) or none: samples mostly along the axis vote by their sign. */
export function dominantDirection(samples: readonly WheelSample[]): -1 | 1 | null {
  let forward = 0;
  let back = 0;
  let offAxis = 0;
  for (const { along, across } of samples) {
    if (Math.abs(along) > Math.abs(across)) {
      if (along > 0) forward += 1;
      else if (along < 0) back += 1;
    } else if (across !== 0) {
      offAxis += 1;
    }
  }
  if (forward + back <= offAxis || forward === back) return null;
  return forward > back ? 1 : -1;
}

export type TailVerdict =
  | { readonly kind: 'native'; readonly reason: 'no-finger' | 'zone-still' }
  | { readonly kind: 'swallow'; readonly reason: 'stepped' | 'edge' | 'off-axis' | 'slow' }
  | { readonly kind: 'fling'; readonly direction: -1 | 1 };

export interface TailInput {
  readonly track: TouchTrack | null;
  readonly orientation: 'row' | 'column';
  readonly zoneOffset: number;
  readonly innerOffset: number | null;
  /** The zone's last snap point (its largest offset). */
  readonly lastSnapPoint: number;
  /** Speed of this tail event along the axis, px per second. */
  readonly tailSpeed: number;
}

/** What a wheel event after the finger lifted does. */
export function classifyTouchTail({ track, orientation, zoneOffset, innerOffset, lastSnapPoint, tailSpeed }: TailInput): TailVerdict {
  if (track === null) return { kind: 'native', reason: 'no-finger' };
  if (track.stepped) return { kind: 'swallow', reason: 'stepped' };
  const direction = dominantDirection(track.samples);
  if (Math.abs(zoneOffset - track.zoneOffsetAtStart) < 1) {
    const innerStill = innerOffset === null || track.innerOffsetAtStart === null || Math.abs(innerOffset - track.innerOffsetAtStart) < 1;
    const atEdge = direction === -1 ? zoneOffset <= 1 : direction === 1 ? zoneOffset >= lastSnapPoint - 1 : false;
    if ((orientation === 'row' || innerStill) && direction !== null && atEdge) return { kind: 'swallow', reason: 'edge' };
    return { kind: 'native', reason: 'zone-still' };
  }
  if (direction === null) return { kind: 'swallow', reason: 'off-axis' };
  if (Math.abs(tailSpeed) < FLING_SPEED) return { kind: 'swallow', reason: 'slow' };
  return { kind: 'fling', direction };
}
