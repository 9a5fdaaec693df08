// The arithmetic of the handles between neighbouring panels: dragging one moves size from one
// panel to the next, the keyboard moves 5 % at a time, and a reset makes every panel equal.

/** The smallest panel track while dragging: 320 px in a row, 350 px in a column. */
export function handleMinTrack(orientation: 'row' | 'column'): number {
  return orientation === 'row' ? 320 : 350;
}

/** One fraction per group: the stored ones, or equal ones when they do not match the groups. */
export function fractionsFor(sizes: readonly number[], groupCount: number): number[] {
  if (sizes.length === groupCount && groupCount > 0) return [...sizes];
  return equalFractions(groupCount);
}

export function equalFractions(groupCount: number): number[] {
  return Array.from({ length: groupCount }, () => 1 / groupCount);
}

/**
 * The fractions after dragging the handle after panel `index` by `delta` pixels along the axis,
 * from the tracks measured when the drag started. Null when there is no next panel.
 */
export function draggedFractions(
  startTracks: readonly number[],
  startFractions: readonly number[],
  index: number,
  delta: number,
  minTrack: number,
): number[] | null {
  const a = startTracks[index];
  const b = startTracks[index + 1];
  if (a === undefined || b === undefined) return null;
  const total = startTracks.reduce((sum, t) => sum + t, 0);
  if (total <= 0) return null;
  const low = minTrack;
  const high = a + b - minTrack;
  // When the two panels together are below two minimums, the pair stays as it is.
  const next = high < low ? a : Math.min(high, Math.max(low, a + delta));
  const fractions = [...startFractions];
  fractions[index] = next / total;
  fractions[index + 1] = (a + b - next) / total;
  return fractions;
}

const KEY_STEP = 0.05;
const MIN_KEY_FRACTION = 0.1;

/**
 * The fractions after one arrow-key step on the handle after panel `index`: `direction` -1 shrinks
 * that panel, +1 grows it. Null when either side would end at 0.1 or below.
 */
export function steppedFractions(fractions: readonly number[], index: number, direction: -1 | 1): number[] | null {
  const a = fractions[index];
  const b = fractions[index + 1];
  if (a === undefined || b === undefined) return null;
  const nextA = a + direction * KEY_STEP;
  const nextB = b - direction * KEY_STEP;
  if (!(nextA > MIN_KEY_FRACTION) || !(nextB > MIN_KEY_FRACTION)) return null;
  const out = [...fractions];
  out[index] = nextA;
  out[index + 1] = nextB;
  return out;
}

/** The handle's aria value: the left or upper panel's fraction in percent, rounded. */
export function handleValue(fractions: readonly number[], index: number): number {
  return Math.round((fractions[index] ?? 0) * 100);
}
