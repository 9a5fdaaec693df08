// Long pieces of the pages' work (a list or an index over every note of a big vault) made in the
// page's idle slices, so that no frame waits for the whole of one.

/** The longest a piece waits for the page to be idle. */
const IDLE_WAIT_MS = 100;

/** Waits for the page's next idle slice (a plain task where there are no idle callbacks). */
export function idleSlice(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(() => resolve(), { timeout: IDLE_WAIT_MS });
    else setTimeout(resolve, 0);
  });
}

/** The time one slice works before it pauses. */
const SLICE_MS = 8;

/** How work in slices is paced: what it awaits between slices, and when it stops. */
export interface SliceOptions {
  /** Awaited between slices (the page's next idle slice by default). */
  readonly pause?: () => Promise<void>;
  /** Asked after each pause: false stops the work. */
  readonly proceed?: () => boolean;
  readonly sliceMs?: number;
  readonly now?: () => number;
}

/**
 * Calls `visit` for each item in order, awaiting `pause` (the next idle slice) whenever a slice of
 * a few milliseconds has been used.
 */
export async function forEachInSlices<T>(
  items: readonly T[],
  visit: (item: T) => void,
  { pause, now }: Pick<SliceOptions, 'pause' | 'now'> = {},
): Promise<void> {
  function* visits(): Generator<void, void> {
    for (let i = 0; i < items.length; i += 1) {
      visit(items[i]!);
      // A step of 1024 items: the clock is read once for them, reading it costs more than most visits.
      if ((i & 1023) === 1023) yield;
    }
  }
  await runStepsInSlices(visits(), { pause, now });
}

/**
 * Runs `steps` to their end, awaiting `pause` whenever a slice of `sliceMs` has been used; answers
 * their result, or null once `proceed` (asked after each pause) says no more.
 */
export async function runStepsInSlices<T>(
  steps: Generator<void, T>,
  { pause = idleSlice, proceed = () => true, sliceMs = SLICE_MS, now = () => performance.now() }: SliceOptions = {},
): Promise<T | null> {
  let sliceEnd = now() + sliceMs;
  for (;;) {
    const step = steps.next();
    if (step.done === true) return step.value;
    if (now() < sliceEnd) continue;
    await pause();
    if (!proceed()) return null;
    sliceEnd = now() + sliceMs;
  }
}
