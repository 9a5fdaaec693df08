// Long pieces of the store's work (a list or an index over every note of a big vault) made in the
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
