// Scripts the bulk-action benchmark runs inside the main page through WebDriver. Each one is an
// asynchronous WebDriver script: its last argument is the callback that answers the figures.
import { IPC, WAIT_FOR } from '../lib/page.mjs';

/**
 * `watchFrames()`: starts recording animation frames; its `stop()` answers the longest gap
 * between two frames (ms) since the start. `painted()`: resolves after the next frame is painted.
 */
const FRAME_WATCH = `
  const watchFrames = () => {
    let last = performance.now();
    let longest = 0;
    let running = true;
    const step = (now) => {
      longest = Math.max(longest, now - last);
      last = now;
      if (running) requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
    return { stop: () => { running = false; return Math.max(longest, performance.now() - last); } };
  };
  const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
`;

/**
 * Select all → the bulk action in the place `place` ("notes" or "trash"). Untimed: the place is
 * shown, selection mode starts with a Ctrl+click on the first card, "Select all" takes every listed
 * note, and the count shows `expected`. Timed from the press of the action (and, for a delete, its
 * confirmation) until the place shows the outcome (no card any more; for a pin every card pinned)
 * and that frame is painted; the longest gap between frames meanwhile. What the screen shows
 * meanwhile is sampled every frame: the time until a busy mark first shows (the selection bar's
 * [data-bulk-busy-mark], or a busy element in the dialog), the share of frames that show one, and
 * whether the action's button, pressed again 300 ms after the first press, refuses (disabled or
 * gone: a second press starts nothing new). The script returns at once and leaves its figures in
 * `window.__kelpaBulk` (the action may outlast a WebDriver request).
 */
export const BULK_ACTION = `${WAIT_FOR}${FRAME_WATCH}
  const [place, action, expected] = arguments;
  window.__kelpaBulk = null;
  const done = (figures) => { window.__kelpaBulk = figures; };
  const stage = { name: 'show the place' };
  (async () => {
    const nav = (key) => document.querySelector('[data-nav-item="' + key + '"]');
    const card = () => document.querySelector('[data-note-card]');
    nav(place).click();
    if ((await waitFor(() => nav(place).getAttribute('aria-current') === 'page' && card() !== null, 300000)) < 0) throw new Error('no card');
    // The place may still replace its first page by the whole list, which ends a selection:
    // select again until the whole list is selected and the action is offered.
    stage.name = 'select all';
    const count = () => (document.querySelector('[data-selection-count]')?.textContent ?? '').replace(/\\D/g, '');
    const bar = () => document.querySelector('[data-selection-bar]');
    let button = null;
    for (let attempt = 0; attempt < 20 && button === null; attempt += 1) {
      if (bar() === null) {
        if ((await waitFor(() => card() !== null, 300000)) < 0) throw new Error('no card');
        card().dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, ctrlKey: true, button: 0 }));
        if ((await waitFor(() => bar() !== null, 10000)) < 0) continue;
      }
      document.querySelector('[data-select-all]')?.click();
      await waitFor(() => count() === String(expected) || bar() === null, 120000);
      await painted();
      if (bar() !== null && count() === String(expected)) button = document.querySelector('[data-bulk-action="' + action + '"]');
    }
    if (button === null) throw new Error('no button among ' + (bar()?.outerHTML ?? 'no bar').slice(0, 3000));
    stage.name = action;
    const frames = watchFrames();
    const t0 = performance.now();
    // What the screen shows meanwhile, every frame until the outcome.
    const shows = { frames: 0, busyFrames: 0, firstBusyMs: -1, watching: true, secondPress: 'not tried' };
    const busyShown = () => document.querySelector('[data-bulk-busy-mark], [role="dialog"] [aria-busy="true"], [role="dialog"] .mantine-Loader-root') !== null;
    const sample = () => {
      shows.frames += 1;
      if (busyShown()) {
        shows.busyFrames += 1;
        if (shows.firstBusyMs < 0) shows.firstBusyMs = performance.now() - t0;
      }
      if (shows.watching) requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
    setTimeout(() => {
      const again = document.querySelector('[data-bulk-action="' + action + '"]');
      shows.secondPress = again === null ? 'gone' : again.disabled || again.getAttribute('aria-disabled') === 'true' ? 'refused' : 'pressable';
    }, 300);
    button.click();
    let confirmMs = 0;
    if (action === 'delete' || action === 'deleteForever') {
      const confirm = () => document.querySelector('[role="dialog"] [data-pending-confirm]');
      if ((await waitFor(() => confirm() !== null, 30000)) < 0) throw new Error('no confirmation');
      confirmMs = performance.now() - t0;
      confirm().click();
    }
    // The action is over when its place shows its outcome: no card left, or (pin) every card in
    // the pinned block, with the selection ended.
    const unpinned = () => document.querySelector('[data-note-card]:not([data-pinned-block] [data-note-card])');
    const over = action === 'pin' ? () => bar() === null && card() !== null && unpinned() === null : () => card() === null;
    const finished = await waitFor(() => over() && document.querySelector('[role="dialog"]') === null, 900000);
    if (finished < 0) throw new Error('the place did not show the outcome');
    await painted();
    const ms = performance.now() - t0;
    shows.watching = false;
    done({
      ms,
      confirmMs,
      longestFrameGap: frames.stop(),
      firstBusyMs: shows.firstBusyMs,
      busyShare: shows.frames ? shows.busyFrames / shows.frames : 0,
      secondPress: shows.secondPress,
    });
  })().catch((err) => done({ error: stage.name + ': ' + err.message }));
`;

/**
 * The bare anchor: one UPDATE that changes every note row through the host's SQL service, the
 * floor of any write over all of them, and a "SELECT 1" round trip. The value must change: SQLite
 * leaves a page it would rewrite with the same bytes untouched, so a row "rewritten" to what it
 * holds writes nothing. Each note's local sequence number goes up by one (the vault is a copy).
 */
export const BARE_UPDATE = `${IPC}
  const done = arguments[arguments.length - 1];
  (async () => {
    const db = (await ipc('get_db_url', {})).value;
    const t0 = performance.now();
    const r = await ipc('sql.execute', { db, query: "UPDATE entities SET local_seq = local_seq + 1 WHERE kind = 'note'", values: [] });
    const updateMs = performance.now() - t0;
    const t1 = performance.now();
    await ipc('sql.select', { db, query: 'SELECT 1 AS one' });
    done({ updateMs, roundTripMs: performance.now() - t1, ok: r.ok, error: r.error ?? null });
  })();
`;
