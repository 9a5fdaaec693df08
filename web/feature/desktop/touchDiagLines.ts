// Pieces of the touch-diagnostics lines: element descriptions and a rate limit.

/** "-" for anything but an element; else "tag.class1.class2", cut to 80 characters. */
export function describeTarget(target: EventTarget | null): string {
  if (typeof Element === 'undefined' || !(target instanceof Element)) return '-';
  const className = typeof target.className === 'string' ? target.className : '';
  const classes = className.split(/\s+/).filter(Boolean).slice(0, 2).join('.');
  return `${target.tagName.toLowerCase()}.${classes}`.slice(0, 80);
}

/**
 * A line filter: a line less than `intervalMs` after the last line that passed is dropped and
 * counted; the next line that passes carries " (+{n} dropped)".
 */
export function rateLimited(intervalMs: number, sink: (line: string) => void, clock: () => number = Date.now): (line: string) => void {
  let lastPassed: number | null = null;
  let dropped = 0;
  return (line) => {
    const now = clock();
    if (lastPassed !== null && now - lastPassed < intervalMs) {
      dropped += 1;
      return;
    }
    lastPassed = now;
    const note = dropped > 0 ? ` (+${dropped} dropped)` : '';
    dropped = 0;
    sink(`${line}${note}`);
  };
}
