// The notes place marks the moment it first shows its result ("kelpa:notes-first-content"). Once
// that frame is painted the console gets one line with the time since the page started, and five
// seconds later one with the longest gap between frames meanwhile; the start-up benchmark reads
// both.

const NOTES_FIRST_CONTENT_MARK = 'kelpa:notes-first-content';
const WATCHED_MS = 5000;

/** Calls `done` with the longest gap between animation frames over the next `span` ms. */
function longestFrameGap(span: number, done: (gap: number) => void): void {
  let last = performance.now();
  const end = last + span;
  let longest = 0;
  const frame = (time: number) => {
    longest = Math.max(longest, time - last);
    last = time;
    if (time < end) requestAnimationFrame(frame);
    else done(longest);
  };
  requestAnimationFrame(frame);
}

export function reportFirstContent(): void {
  if (typeof PerformanceObserver === 'undefined') return;
  const observer = new PerformanceObserver((list) => {
    const mark = list.getEntriesByName(NOTES_FIRST_CONTENT_MARK)[0];
    if (mark === undefined) return;
    observer.disconnect();
    // The frame after the one that showed the result starts once that one is painted.
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        const painted = performance.now();
        const epoch = Math.round(performance.timeOrigin + painted);
        console.info(`[kelpa] notes place shown ${Math.round(painted)} ms after the page started (epoch ${epoch})`);
        longestFrameGap(WATCHED_MS, (gap) =>
          console.info(`[kelpa] longest frame gap ${Math.round(gap)} ms in the ${WATCHED_MS / 1000} s after the first cards`),
        );
      }),
    );
  });
  try {
    observer.observe({ type: 'mark', buffered: true });
  } catch {
    // No mark entries in this engine: nothing to report.
  }
}
