// Browser checks of the annotation canvas in a bare harness page (e2e/harness/canvas.html): a
// real drawing draft as the host's list, the real undo stack, the mouse of headless chromium and,
// for touch, pointer events of type "touch". The drawing is 1600 × 1200 shown at 800 × 600 CSS
// pixels (scale 2), placed at (40, 30) in the page.

import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterRender, eventually, expectEqual, fail, WAIT_MS } from './workspace.mjs';

const WEB_ROOT = fileURLToPath(new URL('..', import.meta.url));
const LEFT = 40;
const TOP = 30;
const SCALE = 2;

/** Builds the harness pages into `outDir`. @param {string} outDir */
export function buildHarness(outDir) {
  const vite = path.join(WEB_ROOT, 'node_modules', 'vite', 'bin', 'vite.js');
  const config = path.join(WEB_ROOT, 'e2e', 'harness', 'vite.config.ts');
  const result = spawnSync(process.execPath, [vite, 'build', '--config', config, '--outDir', outDir, '--emptyOutDir'], {
    cwd: WEB_ROOT,
    stdio: 'inherit',
    timeout: 300_000,
  });
  if (result.status !== 0) fail(`the harness build failed (${result.error?.message ?? `exit ${result.status}`})`);
}

/**
 * Client position of a drawing point.
 * @param {number} x
 * @param {number} y
 * @returns {[number, number]}
 */
const at = (x, y) => [LEFT + x / SCALE, TOP + y / SCALE];

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 * @param {string} [query]
 */
async function openCanvas(context, origin, query = '') {
  const page = await context.newPage();
  await page.setViewportSize({ width: 900, height: 700 });
  /** @type {string[]} */
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  await page.goto(`${origin}/canvas.html?w=1600&h=1200&cw=800&ch=600${query}`);
  await page.waitForSelector('svg.kelpa-drawing-svgCanvas', { timeout: WAIT_MS });
  const assertClean = () => {
    if (problems.length > 0) fail(problems.join('; '));
  };
  return { page, assertClean };
}

/** @param {import('playwright-core').Page} page */
const annotations = (page) =>
  page.evaluate(() =>
    window.kelpaCanvas.annotations().map((a) => ({ id: a.id, type: a.type, geometry: a.geometry, style: a.style, text: a.text, z: a.z })),
  );

/** @param {import('playwright-core').Page} page @param {string} tool */
const setTool = async (page, tool) => {
  await page.evaluate((t) => window.kelpaCanvas.setTool(/** @type {any} */ (t)), tool);
  // The harness renders the new tool in its own time: the canvas takes pointers with it after that.
  await page.waitForSelector(`svg[data-tool="${tool}"]`, { timeout: WAIT_MS });
  await afterRender(page);
};

/**
 * Drags the mouse through drawing points.
 * @param {import('playwright-core').Page} page
 * @param {Array<[number, number]>} points
 */
async function drag(page, points) {
  const [first, ...rest] = points;
  if (first === undefined) return;
  await page.mouse.move(...at(...first));
  await page.mouse.down();
  for (const point of rest) await page.mouse.move(...at(...point), { steps: 4 });
  await page.mouse.up();
}

/**
 * Sends one pointer event of type touch at a drawing point: the press to the element under it,
 * moves and releases to the window, as a touch screen would.
 * @param {import('playwright-core').Page} page
 * @param {'pointerdown' | 'pointermove' | 'pointerup' | 'pointercancel'} type
 * @param {number} pointerId
 * @param {[number, number]} point
 */
async function touch(page, type, pointerId, point) {
  const [clientX, clientY] = at(...point);
  await page.evaluate(
    ({ type, pointerId, clientX, clientY }) => {
      const target = type === 'pointerdown' ? document.elementFromPoint(clientX, clientY) : window;
      const init = {
        pointerId,
        pointerType: 'touch',
        clientX,
        clientY,
        button: 0,
        buttons: 1,
        isPrimary: pointerId === 1,
        bubbles: true,
        cancelable: true,
      };
      (target ?? window).dispatchEvent(new PointerEvent(type, init));
    },
    { type, pointerId, clientX, clientY },
  );
}

/** Waits a frame so the canvas shows the last move. @param {import('playwright-core').Page} page */
const frame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

/**
 * Every tool draws its shape in drawing pixels with the preset's stroke at scale 2; Shift makes
 * squares and snaps lines; clicks and taps add nothing; each shape is one undo step.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCanvasTools(context, origin) {
  const { page, assertClean } = await openCanvas(context, origin);
  try {
    await setTool(page, 'rect');
    await drag(page, [
      [200, 200],
      [80, 320],
    ]);
    await setTool(page, 'ellipse');
    await page.keyboard.down('Shift');
    await drag(page, [
      [400, 400],
      [500, 360],
    ]);
    await setTool(page, 'line');
    await drag(page, [
      [0, 600],
      [200, 620],
    ]);
    await page.keyboard.up('Shift');
    await setTool(page, 'arrow');
    await drag(page, [
      [100, 800],
      [300, 900],
    ]);
    await setTool(page, 'freehand');
    await drag(page, [
      [600, 600],
      [640, 620],
      [680, 600],
    ]);
    // A click with the rectangle tool and a freehand tap add nothing.
    await page.mouse.click(...at(1000, 1000));
    await setTool(page, 'rect');
    await page.mouse.click(...at(1000, 1000));
    const list = await annotations(page);
    expectEqual(
      list.map((a) => [a.type, a.z, a.style.strokeWidth, a.style.colorToken]),
      [
        ['rect', 0, 8, 'coral'],
        ['ellipse', 1, 8, 'coral'],
        ['line', 2, 8, 'coral'],
        ['arrow', 3, 8, 'coral'],
        ['freehand', 4, 8, 'coral'],
      ],
      'the drawn shapes',
    );
    expectEqual(list[0]?.geometry, { kind: 'rect', x: 80, y: 200, w: 120, h: 120 }, 'the rectangle dragged up-left');
    expectEqual(list[1]?.geometry, { kind: 'ellipse', x: 400, y: 360, w: 40, h: 40 }, 'the Shift ellipse, a circle');
    expectEqual(list[2]?.geometry, { kind: 'line', x1: 0, y1: 600, x2: 200, y2: 600 }, 'the Shift line, snapped flat');
    expectEqual(list[3]?.geometry, { kind: 'arrow', x1: 100, y1: 800, x2: 300, y2: 900 }, 'the arrow');
    const freehand = list[4]?.geometry;
    if (freehand?.kind !== 'freehand' || freehand.points.length < 3) fail(`the freehand stroke: ${JSON.stringify(freehand)}`);
    // The arrow has its head; the preview is gone.
    expectEqual(await page.locator(`[data-annotation-id="${list[3]?.id}"] polygon`).count(), 2, 'the arrow head with its halo');
    expectEqual(await page.locator('[data-annotation-preview]').count(), 0, 'previews left over');
    // Ctrl+Z takes the shapes back one by one; Ctrl+Shift+Z and Ctrl+Y bring them back.
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+z');
    await eventually(() => annotations(page).then((l) => l.map((a) => a.type)), ['rect', 'ellipse', 'line'], 'after two undos');
    await page.keyboard.press('Control+Shift+z');
    await page.keyboard.press('Control+y');
    await eventually(
      () => annotations(page).then((l) => l.map((a) => a.id)),
      list.map((a) => a.id),
      'after two redos, the same ids',
    );
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The select tool picks a shape by its outline (fine pointer) or anywhere inside (after a touch),
 * moves it, resizes it by a corner, deletes it with the Delete key and brings it back with undo.
 * While a shape is dragged nothing else on the canvas changes and the host does not render.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCanvasSelectMoveResize(context, origin) {
  const { page, assertClean } = await openCanvas(context, origin);
  try {
    await page.evaluate(() =>
      window.kelpaCanvas.seed([
        {
          id: 'r',
          input: {
            type: 'rect',
            geometry: { kind: 'rect', x: 200, y: 200, w: 400, h: 200 },
            style: { colorToken: 'coral', strokeWidth: 8, halo: true },
            z: 0,
          },
        },
        {
          id: 'e',
          input: {
            type: 'ellipse',
            geometry: { kind: 'ellipse', x: 900, y: 200, w: 300, h: 300 },
            style: { colorToken: 'sky', strokeWidth: 8, halo: true },
            z: 1,
          },
        },
      ]),
    );
    await page.waitForSelector('[data-annotation-id="e"]');
    // A fine pointer inside the rectangle hits the background; 5 CSS pixels off its outline hits the shape.
    await page.mouse.click(...at(400, 300));
    expectEqual(await page.evaluate(() => window.kelpaCanvas.selectedId()), null, 'a press inside the rectangle (fine)');
    await page.mouse.click(...at(400, 210));
    await eventually(() => page.evaluate(() => window.kelpaCanvas.selectedId()), 'r', 'a press near the outline');
    expectEqual(await page.locator('[data-annotation-id="r"]').getAttribute('data-selected'), 'true', 'the selected mark');

    // Move by (+100, +50): watch the canvas for changes outside the moving shape and its frame.
    await page.evaluate(() => {
      const svg = document.querySelector('svg.kelpa-drawing-svgCanvas');
      const foreign = /** @type {string[]} */ ([]);
      const observer = new MutationObserver((records) => {
        for (const record of records) {
          const node = record.target instanceof Element ? record.target : record.target.parentElement;
          if (node?.closest('[data-annotation-id="r"], [data-selection-frame="r"]') == null)
            foreign.push(node?.outerHTML.slice(0, 80) ?? '?');
        }
      });
      observer.observe(/** @type {Node} */ (svg), { subtree: true, attributes: true, childList: true, characterData: true });
      Object.assign(window, { foreignMutations: foreign, hostRendersAtStart: window.kelpaCanvas.hostRenders });
    });
    await page.mouse.move(...at(400, 202));
    await page.mouse.down();
    for (let i = 1; i <= 10; i++) await page.mouse.move(...at(400 + i * 10, 202 + i * 5));
    await frame(page);
    const during = await page.evaluate(() => ({
      foreign: /** @type {any} */ (window).foreignMutations,
      hostRenders: window.kelpaCanvas.hostRenders - /** @type {any} */ (window).hostRendersAtStart,
      stored: window.kelpaCanvas.annotations()[0]?.geometry,
      shown: document.querySelector('[data-annotation-id="r"] rect')?.getAttribute('x'),
    }));
    expectEqual(
      during,
      { foreign: [], hostRenders: 0, stored: { kind: 'rect', x: 200, y: 200, w: 400, h: 200 }, shown: '300' },
      'during the drag',
    );
    // Meanwhile the shapes take no pointer hits (the drag follows the window), and the move cursor
    // stays; after the release the ellipse's outline takes hits again.
    const underEllipseTop = () =>
      page.evaluate(
        ([x, y]) => ({
          under: document.elementFromPoint(x, y)?.closest('[data-annotation-id]')?.getAttribute('data-annotation-id') ?? null,
          cursor: getComputedStyle(/** @type {Element} */ (document.querySelector('svg.kelpa-drawing-svgCanvas'))).cursor,
        }),
        at(1050, 200),
      );
    expectEqual(await underEllipseTop(), { under: null, cursor: 'move' }, 'hits during the drag');
    await page.mouse.up();
    expectEqual((await underEllipseTop()).under, 'e', 'hits after the drag');
    await eventually(
      () => annotations(page).then((l) => l[0]?.geometry),
      { kind: 'rect', x: 300, y: 250, w: 400, h: 200 },
      'after the move',
    );

    // The bottom-right corner handle, dragged past the top-left corner, flips the box.
    await drag(page, [
      [700, 450],
      [250, 150],
    ]);
    await eventually(
      () => annotations(page).then((l) => l[0]?.geometry),
      { kind: 'rect', x: 250, y: 150, w: 50, h: 100 },
      'after the resize',
    );

    // Delete, then undo restores it with its id and style; undo again reverts the resize.
    await page.keyboard.press('Delete');
    await eventually(() => annotations(page).then((l) => l.map((a) => a.id)), ['e'], 'after Delete');
    expectEqual(await page.evaluate(() => window.kelpaCanvas.selectedId()), null, 'the selection after Delete');
    await page.keyboard.press('Control+z');
    await eventually(
      () => annotations(page).then((l) => l.map((a) => [a.id, a.style.colorToken])),
      [
        ['r', 'coral'],
        ['e', 'sky'],
      ],
      'after undo',
    );
    await page.keyboard.press('Control+z');
    await eventually(
      () => annotations(page).then((l) => l[0]?.geometry),
      { kind: 'rect', x: 300, y: 250, w: 400, h: 200 },
      'the resize undone',
    );

    // After a touch the canvas is coarse: a press anywhere inside the ellipse takes it.
    await touch(page, 'pointerdown', 7, [1600 - 50, 1200 - 50]);
    await touch(page, 'pointerup', 7, [1600 - 50, 1200 - 50]);
    await eventually(() => page.locator('svg.kelpa-drawing-svgCanvas').getAttribute('data-pointer'), 'coarse', 'the pointer class');
    await page.mouse.click(...at(1050, 350));
    await eventually(() => page.evaluate(() => window.kelpaCanvas.selectedId()), 'e', 'a press inside the ellipse (coarse)');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A second finger cancels the stroke of the first, and lifting the first adds nothing; a shape
 * dragged wholly outside the drawing turns grey and dashed without halo, and gets its colours back
 * inside.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCanvasTouchAndOutside(context, origin) {
  const { page, assertClean } = await openCanvas(context, origin);
  try {
    await setTool(page, 'freehand');
    await touch(page, 'pointerdown', 1, [100, 100]);
    await touch(page, 'pointermove', 1, [150, 150]);
    await touch(page, 'pointermove', 1, [200, 120]);
    await frame(page);
    expectEqual(await page.locator('[data-annotation-preview="freehand"]').count(), 1, 'the stroke preview');
    // A wheel event made by the touch during the stroke is cancelled.
    const wheelCancelled = () =>
      page.evaluate(() => {
        document.dispatchEvent(
          new TouchEvent('touchstart', { bubbles: true, touches: [new Touch({ identifier: 1, target: document.body })] }),
        );
        const wheel = new WheelEvent('wheel', { deltaY: 10, bubbles: true, cancelable: true });
        window.dispatchEvent(wheel);
        document.dispatchEvent(new TouchEvent('touchend', { bubbles: true, touches: [] }));
        return wheel.defaultPrevented;
      });
    expectEqual(await wheelCancelled(), true, 'a touch wheel event during the stroke');
    await touch(page, 'pointerdown', 2, [600, 600]);
    await frame(page);
    expectEqual(await page.locator('[data-annotation-preview]').count(), 0, 'the preview after the second finger');
    await touch(page, 'pointermove', 1, [300, 200]);
    await touch(page, 'pointerup', 1, [300, 200]);
    await touch(page, 'pointerup', 2, [600, 600]);
    expectEqual(await annotations(page), [], 'annotations after the cancelled stroke');
    // Once the gesture is gone and the guard has lapsed, wheel events pass again.
    const plainWheel = () =>
      page.evaluate(() => {
        const wheel = new WheelEvent('wheel', { deltaY: 10, bubbles: true, cancelable: true });
        window.dispatchEvent(wheel);
        return wheel.defaultPrevented;
      });
    await eventually(plainWheel, false, 'a wheel event after the guard lapsed');

    // Drag a rectangle out past the left edge and back.
    await page.evaluate(() =>
      window.kelpaCanvas.seed([
        {
          id: 'r',
          input: {
            type: 'rect',
            geometry: { kind: 'rect', x: 100, y: 400, w: 200, h: 100 },
            style: { colorToken: 'coral', strokeWidth: 8, halo: true },
            z: 0,
          },
        },
      ]),
    );
    await setTool(page, 'select');
    const look = () =>
      page.evaluate(() => {
        const layers = [...document.querySelectorAll('[data-annotation-id="r"] rect')];
        return {
          layers: layers.length,
          stroke: layers.length === 3 ? layers[1]?.getAttribute('stroke') : layers[0]?.getAttribute('stroke'),
          dash: layers.map((l) => l.getAttribute('stroke-dasharray')).find((d) => d !== null) ?? null,
        };
      });
    expectEqual(await look(), { layers: 3, stroke: '#e2603f', dash: null }, 'the rectangle inside');
    await page.mouse.move(...at(200, 400));
    await page.mouse.down();
    await page.mouse.move(...at(-250, 400), { steps: 5 });
    await frame(page);
    expectEqual(
      await look(),
      { layers: 2, stroke: 'var(--kelpa-on-surface-variant, #6b6875)', dash: '3 2' },
      'the rectangle outside, mid-drag',
    );
    await page.mouse.move(...at(200, 400), { steps: 5 });
    await frame(page);
    expectEqual(await look(), { layers: 3, stroke: '#e2603f', dash: null }, 'the rectangle back inside');
    await page.mouse.up();
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Text: a click with the text tool opens a focused field with the preset's font size; Enter
 * stores the trimmed text; a double click edits it in place; an emptied field keeps the old text
 * and adds no undo step; ink text is typed on the other ink. Escape walks from a drawing tool to select to the host's close, and
 * Ctrl+Я (the physical Z key on a Russian layout) undoes.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCanvasTextAndKeys(context, origin) {
  const { page, assertClean } = await openCanvas(context, origin);
  try {
    await setTool(page, 'text');
    await page.mouse.click(...at(300, 300));
    const field = page.locator('textarea.kelpa-drawing-textEditorField');
    await field.waitFor({ timeout: WAIT_MS });
    expectEqual(await field.evaluate((el) => el === document.activeElement), true, 'the field has the focus');
    await page.keyboard.type('  hello  ');
    await page.keyboard.press('Enter');
    await eventually(
      () => annotations(page).then((l) => l.map((a) => [a.type, a.text, a.geometry, a.style.fontSize])),
      [['text', 'hello', { kind: 'text', x: 300, y: 300 }, 40]],
      'the stored text',
    );
    expectEqual(await field.count(), 0, 'the field after Enter');
    // Shift+Enter breaks the line; leaving the field commits it.
    await page.mouse.click(...at(300, 700));
    await field.waitFor();
    await page.keyboard.type('one');
    await page.keyboard.press('Shift+Enter');
    await page.keyboard.type('two');
    await setTool(page, 'select');
    await page.mouse.click(...at(1500, 1100));
    await eventually(() => annotations(page).then((l) => l.map((a) => a.text)), ['hello', 'one\ntwo'], 'the texts');
    const undoSteps = await page.evaluate(() => window.kelpaCanvas.canUndo());
    // Double click edits in place; emptied, the old text stays.
    await page.mouse.dblclick(...at(320, 320));
    await field.waitFor();
    expectEqual(await field.inputValue(), 'hello', 'the field of an existing text');
    await field.fill('');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    expectEqual(await annotations(page).then((l) => l[0]?.text), 'hello', 'the text after an emptied edit');
    expectEqual(undoSteps, true, 'undo steps exist');
    // Ctrl+Я on a Russian layout undoes the last text.
    await page.evaluate(() =>
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'я', code: 'KeyZ', ctrlKey: true, bubbles: true, cancelable: true })),
    );
    await eventually(() => annotations(page).then((l) => l.map((a) => a.text)), ['hello'], 'after Ctrl+Я');
    // Escape: the arrow tool goes back to select, then the host is asked to close.
    await setTool(page, 'arrow');
    await page.keyboard.press('Escape');
    await eventually(() => page.evaluate(() => window.kelpaCanvas.tool()), 'select', 'the tool after Escape');
    expectEqual(await page.evaluate(() => window.kelpaCanvas.calls), [], 'host calls after one Escape');
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+s');
    await page.keyboard.press('Control+c');
    expectEqual(await page.evaluate(() => window.kelpaCanvas.calls), ['close', 'save', 'copy'], 'host calls');
    // With hotkeys off the canvas leaves keys alone.
    await page.evaluate(() => window.kelpaCanvas.setHotkeys(false));
    // Rendered on React's schedule: the canvas reads the switch in the same commit as this mark.
    await page.waitForSelector('[data-testid=canvas-controls][data-hotkeys=off]', { timeout: WAIT_MS });
    await page.keyboard.press('Escape');
    await page.keyboard.press('Control+z');
    expectEqual(await page.evaluate(() => window.kelpaCanvas.calls.length), 3, 'host calls with hotkeys off');
    expectEqual(await annotations(page).then((l) => l.length), 1, 'annotations with hotkeys off');
    // Ink text is typed on the other ink, so it stays readable in either theme; colours on the island.
    await setTool(page, 'text');
    const looks = [];
    for (const colorToken of ['ink-light', 'ink-dark', 'coral']) {
      await page.evaluate((token) => window.kelpaCanvas.setPendingStyle({ colorToken: token, strokeWidth: 4, halo: true }), colorToken);
      // A state change from outside an event renders on React's schedule: let it land first.
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await page.mouse.click(...at(800, 900));
      await field.waitFor();
      looks.push(await field.evaluate((el) => [getComputedStyle(el).color, getComputedStyle(el).backgroundColor]));
      await page.keyboard.press('Escape');
      await field.waitFor({ state: 'detached' });
    }
    expectEqual(
      looks,
      [
        ['rgb(236, 236, 239)', 'rgb(28, 27, 32)'],
        ['rgb(28, 27, 32)', 'rgb(236, 236, 239)'],
        ['rgb(226, 96, 63)', 'rgb(255, 255, 255)'],
      ],
      'text and background of the field by colour',
    );
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A key command that comes while a shape is still being drawn ends the shape first: the engine may
 * hand the page a key pressed right after the release before the release itself, and the save must
 * not go without the shape. The release that follows adds nothing more.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCanvasKeyEndsGesture(context, origin) {
  const { page, assertClean } = await openCanvas(context, origin);
  try {
    await setTool(page, 'rect');
    await page.mouse.move(...at(200, 200));
    await page.mouse.down();
    await page.mouse.move(...at(600, 500), { steps: 4 });
    await frame(page);
    await page.keyboard.press('Control+s');
    expectEqual(await page.evaluate(() => window.kelpaCanvas.order), ['add', 'save'], 'the shape is added before the save');
    await page.mouse.up();
    await eventually(
      () => annotations(page).then((l) => l.map((a) => [a.type, a.geometry])),
      [['rect', { kind: 'rect', x: 200, y: 200, w: 400, h: 300 }]],
      'one rectangle, as drawn',
    );
    expectEqual(await page.evaluate(() => window.kelpaCanvas.order), ['add', 'save'], 'the late release adds nothing');
    assertClean();
  } finally {
    await page.close();
  }
}
