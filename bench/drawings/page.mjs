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

/**
 * Narrows the drawings place to one title, opens that drawing from its card until its panel shows
 * every annotation (view mode), then enters edit mode until the editing canvas shows. Answers the
 * two times and the annotations shown; the tab is closed again afterwards by the caller's reload.
 */
export const OPEN_INTO_EDIT = `${WAIT_FOR}
  const [title, expected, done] = arguments;
  (async () => {
    const input = document.querySelector('[data-testid="place-frame"] input');
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    setter.call(input, title);
    input.dispatchEvent(new Event('input', { bubbles: true }));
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
 * Drags the first rectangle of the drawing in edit mode with the select tool: one pointer move per
 * animation frame for 120 frames. Answers the time each move's handling took (the update time), the
 * frame intervals while dragging, and as the bare figure the same number of frames standing still.
 */
export const DRAG_SHAPE = `${FRAMES}
  const [id, done] = arguments;
  (async () => {
    const panel = document.querySelector('[data-drawing-panel="' + id + '"]');
    panel.querySelector('[data-drawing-tool="select"] button')?.click();
    await new Promise((r) => setTimeout(r, 300));
    const svg = panel.querySelector('svg[data-tool]');
    const shape = [...panel.querySelectorAll('[data-annotation-id]')].find((e) => e.querySelector('rect') !== null) ?? panel.querySelector('[data-annotation-id]');
    if (!svg || !shape) return done({ error: 'no canvas or shape' });
    const box = shape.getBoundingClientRect();
    let x = box.left + box.width / 2;
    let y = box.top + 1;
    const target = document.elementFromPoint(x, y) ?? svg;
    const init = (type) => ({ bubbles: true, cancelable: true, composed: true, pointerId: 1, pointerType: 'mouse', isPrimary: true, clientX: x, clientY: y, button: 0, buttons: type === 'pointerup' ? 0 : 1 });
    target.dispatchEvent(new PointerEvent('pointerdown', init('pointerdown')));
    const updates = [];
    const moving = await frames(120, () => {
      x += 2;
      y += 1;
      const t = performance.now();
      window.dispatchEvent(new PointerEvent('pointermove', init('pointermove')));
      svg.dispatchEvent(new PointerEvent('pointermove', init('pointermove')));
      updates.push(performance.now() - t);
    });
    window.dispatchEvent(new PointerEvent('pointerup', init('pointerup')));
    svg.dispatchEvent(new PointerEvent('pointerup', init('pointerup')));
    const moved = Math.abs(shape.getBoundingClientRect().left - box.left) > 20;
    const still = await frames(120, () => {});
    done({ update: summary(updates), frames: summary(moving), still: summary(still), moved });
  })();
`;
