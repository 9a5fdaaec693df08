// The notes place marks the moment it first shows its result ("kelpa:notes-first-content"); the
// console gets one line with the time since the page started, which the start-up benchmark reads.

const NOTES_FIRST_CONTENT_MARK = 'kelpa:notes-first-content';

export function reportFirstContent(): void {
  if (typeof PerformanceObserver === 'undefined') return;
  const observer = new PerformanceObserver((list) => {
    const mark = list.getEntriesByName(NOTES_FIRST_CONTENT_MARK)[0];
    if (mark === undefined) return;
    observer.disconnect();
    const epoch = Math.round(performance.timeOrigin + mark.startTime);
    console.info(`[kelpa] notes place shown ${Math.round(mark.startTime)} ms after the page started (epoch ${epoch})`);
  });
  try {
    observer.observe({ type: 'mark', buffered: true });
  } catch {
    // No mark entries in this engine: nothing to report.
  }
}
