// Scripts the drawings benchmark runs inside the main page through WebDriver. Each one is an
// asynchronous WebDriver script: its last argument is the callback that answers the figures.
import { FRAMES, SET_VALUE, WAIT_FOR, scrollBesideBareList } from '../lib/page.mjs';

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
    const thumb = await waitFor(() => document.querySelector('[data-drawing-card] img') !== null, 30000);
    const thumbMs = thumb < 0 ? -1 : performance.now() - t1;
    const shown = document.querySelectorAll('[data-drawing-card]').length;
    const settled = () => document.querySelectorAll('[data-drawing-card][data-thumb="ready"], [data-drawing-card][data-thumb="missing"]').length >= shown;
    const screen = await waitFor(settled, 60000);
    const screenMs = screen < 0 ? -1 : performance.now() - t1;
    const missing = document.querySelectorAll('[data-drawing-card][data-thumb="missing"]').length;
    done({ trashMs, cardMs, thumbMs, screenMs, cards: shown, missing });
  })();
`;

/**
 * Scrolls the gallery from top to bottom in 300 steps, one per frame, interleaved with a bare
 * virtual list of the same size and height scrolled by the same steps (the baseline), and answers
 * the frame times of both; then the same number of frames standing still, the DOM size and the
 * elements the scroll mounted (a figure of the gallery's own work per row that the load does not
 * change).
 */
export const SCROLL_GALLERY = scrollBesideBareList('[data-testid="drawings-gallery-list"]', 'no gallery', {
  rowSelector: '.drawingsGalleryRow',
  cellSelector: '[data-drawing-card]',
});

/**
 * Narrows the drawings place to one title, opens that drawing from its card until its panel shows
 * every annotation (view mode), then enters edit mode until the editing canvas shows. Answers the
 * two times and the annotations shown; the tab is closed again afterwards by the caller's reload.
 */
export const OPEN_INTO_EDIT = `${WAIT_FOR}${SET_VALUE}
  const [title, expected, done] = arguments;
  (async () => {
    setValue(document.querySelector('[data-testid="place-frame"] input'), title);
    const card = () => document.querySelector('[data-drawing-card][aria-label="' + title + '"]');
    if ((await waitFor(() => card() !== null && document.querySelectorAll('[data-drawing-card]').length === 1, 30000)) < 0)
      return done({ error: 'no card for ' + title });
    await new Promise((r) => setTimeout(r, 500));
    const id = card().getAttribute('data-drawing-card');
    const panel = () => document.querySelector('[data-drawing-panel="' + id + '"]');
    const t0 = performance.now();
    card().click();
    const shown = await waitFor(() => (panel()?.querySelectorAll('[data-annotation-id]').length ?? 0) >= expected, 30000);
    const viewMs = shown < 0 ? -1 : performance.now() - t0;
    const t1 = performance.now();
    panel().querySelector('[data-drawing-mode="edit"]')?.closest('button, [role="radio"], label, span')?.click();
    const editing = await waitFor(() => panel()?.getAttribute('data-drawing-mode') === 'edit' && panel()?.querySelector('svg[data-tool]') !== null, 30000);
    const editMs = editing < 0 ? -1 : performance.now() - t1;
    const annotations = panel()?.querySelectorAll('[data-annotation-id]').length ?? 0;
    done({ id, viewMs, editMs, annotations });
  })();
`;

/**
 * Gets a drag of the first rectangle ready (the select tool) and starts recording: for every
 * pointer move, the time from the move until the frame that follows it is drawn (the update time);
 * and the interval of every frame. Answers the press point in viewport pixels.
 */
export const PREPARE_DRAG = `
  const [id, done] = arguments;
  (async () => {
    const panel = document.querySelector('[data-drawing-panel="' + id + '"]');
    panel.querySelector('[data-drawing-tool="select"] button')?.click();
    await new Promise((r) => setTimeout(r, 300));
    const shape = [...panel.querySelectorAll('[data-annotation-id]')].find((e) => e.querySelector('rect') !== null);
    if (!shape) return done({ error: 'no rectangle' });
    const box = shape.getBoundingClientRect();
    const record = { updates: [], frames: [], start: box.left, id: shape.getAttribute('data-annotation-id') };
    window.__kelpaDrag = record;
    window.addEventListener('pointermove', () => {
      const t = performance.now();
      requestAnimationFrame(() => record.updates.push(performance.now() - t));
    }, { capture: true });
    let last = performance.now();
    const tick = (now) => {
      record.frames.push(now - last);
      last = now;
      if (!record.stop) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    done({ x: Math.round(box.left + box.width / 2), y: Math.round(box.top + 1) });
  })();
`;

/**
 * Ends the recording: the update times and frame intervals of the drag, whether the rectangle
 * moved, and as the bare figures frames of the page standing still and frames that move a small box.
 */
export const FINISH_DRAG = `${FRAMES}
  const done = arguments[arguments.length - 1];
  (async () => {
    const record = window.__kelpaDrag;
    record.stop = true;
    await new Promise((r) => setTimeout(r, 300));
    // The press may land on a shape drawn above the rectangle: whichever shape it took is selected
    // and has moved with the pointer.
    const frame = document.querySelector('[data-selection-frame]');
    const moved = frame !== null && Math.abs(frame.getBoundingClientRect().left - record.start) > 10;
    const still = await frames(120, () => {});
    // The floor of any frame that changes the picture: a small box over the page moved by a pixel
    // per frame, drawn and composited like the dragged shape.
    const box = document.createElement('div');
    box.style.cssText = 'position: fixed; left: 0; top: 0; width: 40px; height: 40px; background: #888; z-index: 99999; pointer-events: none';
    document.body.append(box);
    const moving = await frames(120, (i) => {
      box.style.left = i + 'px';
    });
    box.remove();
    done({
      update: summary(record.updates),
      frames: summary(record.frames),
      still: summary(still),
      moving: summary(moving),
      moves: record.updates.length,
      moved,
    });
  })();
`;
