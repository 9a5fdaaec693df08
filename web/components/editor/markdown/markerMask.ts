// Which hiding candidates are hidden: those whose touch range no selection range touches.

export interface HidingCandidate {
  /** The range whose touching by the selection shows the markers. */
  readonly touchFrom: number;
  readonly touchTo: number;
  /** The ranges replaced by nothing while hidden. */
  readonly hide: readonly (readonly [number, number])[];
  /** A callout mark with nothing after it on its line: the type whose name shows after it. */
  readonly label: string | null;
}

export interface SelectionSpan {
  readonly from: number;
  readonly to: number;
}

/** True per candidate when it is hidden (no range has from ≤ touch end and to ≥ touch start). */
export function markerMask(candidates: readonly HidingCandidate[], ranges: readonly SelectionSpan[]): boolean[] {
  return candidates.map((c) => !ranges.some((range) => range.from <= c.touchTo && range.to >= c.touchFrom));
}

export function sameMask(a: readonly boolean[], b: readonly boolean[]): boolean {
  return a.length === b.length && a.every((value, i) => value === b[i]);
}
