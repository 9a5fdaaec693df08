// Scripts the Tasks page benchmark runs inside the main page through WebDriver. Each one is an
// asynchronous WebDriver script: its last argument is the callback that answers the figures.
import { SET_VALUE, WAIT_FOR, scrollTopToBottom } from '../lib/page.mjs';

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
export const TYPE_TASK_SEARCH = `${WAIT_FOR}${SET_VALUE}
  const [term, done] = arguments;
  (async () => {
    const input = document.querySelector('[data-testid="place-frame"] input[type="search"]');
    const type = (value) => setValue(input, value);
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
export const SCROLL_TASKS = scrollTopToBottom('[data-testid="task-list-rows"]', 'no task list');
