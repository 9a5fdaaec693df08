// Pieces of the scripts the benchmarks run inside a page through WebDriver. Each one is source text
// to put in front of an asynchronous WebDriver script, whose last argument is the callback that
// answers the figures.

/** `waitFor(test, limitMs)`: waits until `test()` holds, checking once per frame; answers the time it took (ms) or -1 after `limitMs`. */
export const WAIT_FOR = `
  const waitFor = (test, limitMs) => new Promise((resolve) => {
    const start = performance.now();
    const step = () => {
      if (test()) return resolve(performance.now() - start);
      if (performance.now() - start > limitMs) return resolve(-1);
      requestAnimationFrame(step);
    };
    step();
  });
`;

/**
 * `frames(count, each)`: the times of `count` animation frames, calling `each(i)` before each;
 * `summary(times)`: frames over 50 ms, the longest, the mean and the 95th percentile.
 */
export const FRAMES = `
  const frames = (count, each) => new Promise((resolve) => {
    const times = [];
    let last = performance.now();
    let i = 0;
    const step = (now) => {
      times.push(now - last);
      last = now;
      i += 1;
      if (i >= count) return resolve(times);
      each(i);
      requestAnimationFrame(step);
    };
    each(0);
    requestAnimationFrame(step);
  });
  const summary = (times) => {
    const sorted = [...times].sort((a, b) => a - b);
    return {
      over50: times.filter((t) => t > 50).length,
      max: sorted[sorted.length - 1] ?? 0,
      mean: times.reduce((a, b) => a + b, 0) / Math.max(1, times.length),
      p95: sorted[Math.floor(sorted.length * 0.95)] ?? 0,
    };
  };
`;

/** `setValue(input, value)`: puts a value into a text field as typing does, so that the page hears it. */
export const SET_VALUE = `
  const setValue = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
`;

/** `ipc(cmd, args)`: one command to the host through the page's message events; answers the whole reply. */
export const IPC = `
  const ipc = (cmd, args) => new Promise((resolve) => {
    const id = 2000000 + Math.floor(Math.random() * 1e9);
    const onReply = (e) => {
      const r = JSON.parse(e.detail);
      if (r.id !== id) return;
      document.removeEventListener('kelpa:ipc-reply', onReply);
      resolve(r);
    };
    document.addEventListener('kelpa:ipc-reply', onReply);
    document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify({ id, cmd, args }) }));
  });
`;

/**
 * A script that scrolls the scroller `selector` from top to bottom in 300 steps, one per frame, and
 * answers the frame times; then the same number of frames standing still (the baseline), and the
 * DOM size. Without the scroller it answers `{ error: missing }`.
 */
export function scrollTopToBottom(selector, missing) {
  return `${FRAMES}
  const done = arguments[arguments.length - 1];
  (async () => {
    const scroller = document.querySelector(${JSON.stringify(selector)});
    if (scroller === null) return done({ error: ${JSON.stringify(missing)} });
    scroller.scrollTop = 0;
    await new Promise((r) => setTimeout(r, 300));
    const STEPS = 300;
    const scrolled = await frames(STEPS, (i) => {
      scroller.scrollTop = ((i + 1) / STEPS) * (scroller.scrollHeight - scroller.clientHeight);
    });
    const domAtBottom = document.getElementsByTagName('*').length;
    const still = await frames(STEPS, () => {});
    done({ scroll: summary(scrolled), still: summary(still), domAtBottom, reachedBottom: scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2 });
  })();
`;
}

/** A round trip of "SELECT 1" through the host's SQL service, the floor of any search (median of 20). */
export const SQL_ROUND_TRIP = `${IPC}
  const done = arguments[arguments.length - 1];
  (async () => {
    const db = (await ipc('get_db_url', {})).value;
    const times = [];
    for (let i = 0; i < 20; i += 1) {
      const t0 = performance.now();
      await ipc('sql.select', { db, query: 'SELECT 1 AS one' });
      times.push(performance.now() - t0);
    }
    times.sort((a, b) => a - b);
    done({ ms: times[10], dom: document.getElementsByTagName('*').length });
  })();
`;
