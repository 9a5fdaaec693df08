// Scripts the drawings benchmark runs inside the main page through WebDriver. Each one is an
// asynchronous WebDriver script: its last argument is the callback that answers the figures.

/** Waits until `test()` holds, checking once per frame; answers the time it took (ms) or -1 after `limitMs`. */
const WAIT_FOR = `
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

/** Frame times of `count` animation frames, calling `each(i)` before each. */
const FRAMES = `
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

/**
 * Switches to the trash (the bare place switch), then to the drawings place until its first card
 * shows and until the first thumbnail picture shows.
 */
export const SWITCH_TO_GALLERY = `${WAIT_FOR}
  const done = arguments[arguments.length - 1];
  (async () => {
    const nav = (key) => document.querySelector('[data-nav-item="' + key + '"]');
    const t0 = performance.now();
    nav('trash').click();
    await waitFor(() => nav('trash').getAttribute('aria-current') === 'page', 30000);
    const trashMs = performance.now() - t0;
    await new Promise((r) => setTimeout(r, 500));
    const t1 = performance.now();
    nav('drawings').click();
    const card = await waitFor(() => document.querySelector('[data-drawing-card]') !== null, 60000);
    const cardMs = card < 0 ? -1 : performance.now() - t1;
    const thumb = await waitFor(() => document.querySelector('[data-drawing-card] img') !== null, 60000);
    const thumbMs = thumb < 0 ? -1 : performance.now() - t1;
    const shown = document.querySelectorAll('[data-drawing-card]').length;
    await waitFor(() => document.querySelectorAll('[data-drawing-card] img').length >= shown, 60000);
    const screenMs = performance.now() - t1;
    done({ trashMs, cardMs, thumbMs, screenMs, cards: shown });
  })();
`;

/**
 * Scrolls the gallery from top to bottom in 300 steps, one per frame, and answers the frame times;
 * then the same number of frames standing still (the bare figure), and the DOM size.
 */
export const SCROLL_GALLERY = `${FRAMES}
  const done = arguments[arguments.length - 1];
  (async () => {
    const list = document.querySelector('[data-testid="drawings-gallery-list"]');
    if (list === null) return done({ error: 'no gallery' });
    list.scrollTop = 0;
    await new Promise((r) => setTimeout(r, 300));
    const domAtTop = document.getElementsByTagName('*').length;
    const STEPS = 300;
    const scrolled = await frames(STEPS, (i) => {
      list.scrollTop = ((i + 1) / STEPS) * (list.scrollHeight - list.clientHeight);
    });
    const domAtBottom = document.getElementsByTagName('*').length;
    const still = await frames(STEPS, () => {});
    done({
      scroll: summary(scrolled),
      still: summary(still),
      domAtTop,
      domAtBottom,
      reachedBottom: list.scrollTop + list.clientHeight >= list.scrollHeight - 2,
    });
  })();
`;
