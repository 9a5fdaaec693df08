// Scripts the Tasks page benchmark runs inside the main page through WebDriver. Each one is an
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

/**
 * Switches to the trash (an empty place, the baseline), then to the Tasks page until its first rows
 * show; answers both times.
 */
export const OPEN_TASKS_PAGE = `${WAIT_FOR}
  const done = arguments[arguments.length - 1];
  (async () => {
    const nav = (key) => document.querySelector('[data-nav-item="' + key + '"]');
    const t0 = performance.now();
    nav('trash').click();
    await waitFor(() => nav('trash').getAttribute('aria-current') === 'page' && document.querySelector('[data-testid="place-frame"]') !== null, 30000);
    const trashMs = performance.now() - t0;
    await new Promise((r) => setTimeout(r, 500));
    const t1 = performance.now();
    nav('tasks').click();
    const shown = await waitFor(() => document.querySelector('[data-testid="tasks-page"] [data-task-id]') !== null, 60000);
    const rowsMs = shown < 0 ? -1 : performance.now() - t1;
    await new Promise((r) => setTimeout(r, 1000));
    done({ trashMs, rowsMs, dom: document.getElementsByTagName('*').length });
  })();
`;

/**
 * Types the term key by key (80 ms apart) into the page's search field and measures from the last
 * key until the list shows only matching rows (or "nothing found"); then clears it.
 */
export const TYPE_TASK_SEARCH = `${WAIT_FOR}
  const [term, done] = arguments;
  (async () => {
    const input = document.querySelector('[data-testid="place-frame"] input[type="search"]');
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    const type = (value) => { setter.call(input, value); input.dispatchEvent(new Event('input', { bubbles: true })); };
    const texts = () => [...document.querySelectorAll('[data-testid="tasks-page"] [data-task-text]')].map((el) => el.textContent.toLowerCase());
    const matches = () => {
      const shown = texts();
      if (shown.length === 0) return document.querySelector('[data-testid="tasks-page"] .placeEmptyText') !== null;
      return shown.every((text) => text.includes(term.toLowerCase()));
    };
    input.focus();
    for (let i = 1; i <= term.length; i += 1) {
      type(term.slice(0, i));
      if (i < term.length) await new Promise((r) => setTimeout(r, 80));
    }
    const t0 = performance.now();
    const shown = await waitFor(matches, 30000);
    const firstMs = shown < 0 ? -1 : performance.now() - t0;
    const rows = texts().length;
    type('');
    await waitFor(() => texts().length > rows || !matches(), 60000);
    await new Promise((r) => setTimeout(r, 1500));
    done({ firstMs, rows });
  })();
`;

/**
 * Scrolls the virtual task list from top to bottom in 300 steps, one per frame, and answers the
 * frame times; then the same number of frames standing still (the baseline), and the DOM size.
 */
export const SCROLL_TASKS = `
  const done = arguments[arguments.length - 1];
  (async () => {
    const list = document.querySelector('[data-testid="task-list-rows"]');
    if (list === null) return done({ error: 'no task list' });
    list.scrollTop = 0;
    await new Promise((r) => setTimeout(r, 300));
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
    const STEPS = 300;
    const scrolled = await frames(STEPS, (i) => {
      list.scrollTop = ((i + 1) / STEPS) * (list.scrollHeight - list.clientHeight);
    });
    const domAtBottom = document.getElementsByTagName('*').length;
    const still = await frames(STEPS, () => {});
    const summary = (times) => ({
      over50: times.filter((t) => t > 50).length,
      max: Math.max(...times),
      mean: times.reduce((a, b) => a + b, 0) / times.length,
    });
    done({ scroll: summary(scrolled), still: summary(still), domAtBottom, reachedBottom: list.scrollTop + list.clientHeight >= list.scrollHeight - 2 });
  })();
`;
