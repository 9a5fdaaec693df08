// Helpers of the benchmark drivers: command-line values, medians and named steps.

/** The value after `name` on the command line, or `fallback`. */
export function arg(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && process.argv[i + 1] !== undefined ? process.argv[i + 1] : fallback;
}

/** The median of the numbers (the mean of the middle two for an even count). */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

/** A step's figures; a step that fails names itself. */
export async function step(name, promise) {
  try {
    return await promise;
  } catch (err) {
    throw new Error(`${name}: ${err.message}`);
  }
}

/**
 * Runs the scripts of `scrollBesideBareList` (page.mjs) in a WebDriver session: the preparation,
 * each round as a request of its own, then the summary. Answers the summary, or `{ error }`.
 */
export async function scrollBesideBare(session, { prepare, round, finish }) {
  const ready = await session.executeAsync(prepare);
  if (ready.error) return ready;
  for (let from = 0; from < ready.steps; from += ready.round) await session.executeAsync(round, from);
  return session.executeAsync(finish);
}

/**
 * Samples `measure` once a second until its last five samples' `total` lie within `spread` of each
 * other, at most until a minute after `since`. Answers the last sample, whether it settled and the
 * time since `since`. Memory settles this way after a page loads: the engine's collector and its
 * allocator give pages back over several seconds.
 */
export async function untilSettled(measure, { spread, since = Date.now(), samples = 5, limitMs = 60_000 }) {
  const recent = [];
  for (;;) {
    recent.push(measure());
    if (recent.length > samples) recent.shift();
    const totals = recent.map((m) => m.total);
    const settled = recent.length === samples && Math.max(...totals) - Math.min(...totals) <= spread;
    if (settled || Date.now() - since >= limitMs) return { ...recent.at(-1), settled, afterMs: Date.now() - since };
    await new Promise((resolve) => setTimeout(resolve, 1000));
  }
}
