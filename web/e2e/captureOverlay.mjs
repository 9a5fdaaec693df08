// Browser checks of the capture overlay page on a fake host (fakeCaptureHost.mjs): selecting a
// region and its minimum size, the region handles, save, hand-off, copy and leaving with the
// discard dialog. The viewport and the frame have the same size, so a CSS pixel is a frame pixel.
import { frameReads, hostCalls, installFakeCaptureHost, patternPng, releaseHeld } from './fakeCaptureHost.mjs';

const WAIT_MS = 15_000;
const VIEW = { width: 800, height: 500 };
const FRAME_PATH = '/home/user/.local/share/com.kelpa.desktop/capture-tmp/2026-12-14_02-10-00.png';
// Light on the left, dark on the right, with a fine grid so that crops are easy to tell apart.
const pattern = (/** @type {number} */ x, /** @type {number} */ y, /** @type {number} */ half) =>
  /** @type {[number, number, number]} */ (x < half ? [235, 232 - (y % 16), 220] : [40, 44 + (x % 16), 60]);
const FRAME = patternPng(VIEW.width, VIEW.height, (x, y) => pattern(x, y, 400));
// A monitor with 1.5 frame pixels per CSS pixel of the window.
const DENSE_FRAME = patternPng(1200, 750, (x, y) => pattern(x, y, 600));

/**
 * @param {string} message
 * @returns {never}
 */
function fail(message) {
  throw new Error(message);
}

/** @param {unknown} actual @param {unknown} expected @param {string} what */
function expectEqual(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected))
    fail(`${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(actual)}`);
}

/**
 * Opens the overlay on the pattern frame. Console errors fail the check unless they begin with
 * one of `expectedErrors`.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 * @param {{ language?: string, scheme?: string, contrast?: boolean, frame?: Buffer, frameUnreadable?: boolean, failCommands?: string[], failOnce?: string[], holdCommands?: string[], unreadableUnder?: string, expectedErrors?: string[], src?: string | null, waitForFrame?: boolean }} [options]
 */
async function openOverlay(context, origin, options = {}) {
  const page = await context.newPage();
  await page.setViewportSize(VIEW);
  /** @type {string[]} */
  const problems = [];
  const expected = options.expectedErrors ?? [];
  if (process.env['KELPA_E2E_CONSOLE']) page.on('console', (m) => console.log('  [page]', m.type(), m.text()));
  page.on('console', (m) => {
    if (m.type() === 'error' && !expected.some((e) => m.text().startsWith(e))) problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  await installFakeCaptureHost(page, {
    frame: options.frame ?? FRAME,
    failCommands: options.failCommands ?? [],
    failOnce: options.failOnce ?? [],
    holdCommands: options.holdCommands ?? [],
    ...(options.unreadableUnder === undefined ? {} : { unreadableUnder: options.unreadableUnder }),
    ...(options.frameUnreadable === undefined ? {} : { frameUnreadable: options.frameUnreadable }),
  });
  await page.addInitScript(
    ({ language, scheme }) => {
      localStorage.setItem('kelpa:language', language);
      localStorage.setItem('kelpa-color-scheme', scheme);
    },
    { language: options.language ?? 'en', scheme: options.scheme ?? 'light' },
  );
  const src = options.src === undefined ? FRAME_PATH : options.src;
  await page.goto(`${origin}/capture.html${src === null ? '' : `?src=${encodeURIComponent(src)}`}`, { waitUntil: 'load' });
  if (options.contrast === true) await page.evaluate(() => document.documentElement.setAttribute('data-contrast', 'more'));
  if (options.waitForFrame !== false) await page.locator('[data-capture-frame]').waitFor({ timeout: WAIT_MS });
  const assertClean = () => {
    if (problems.length > 0) fail(problems.join('; '));
  };
  return { page, assertClean };
}

/** @param {import('playwright-core').Page} page */
const phase = (page) => page.locator('[data-capture-overlay]').getAttribute('data-capture-phase');

/**
 * A primary-button drag through `points`; the button stays down when `release` is false.
 * @param {import('playwright-core').Page} page
 * @param {Array<[number, number]>} points
 */
async function drag(page, points, release = true) {
  const [first, ...rest] = points;
  if (first === undefined) return;
  await page.mouse.move(first[0], first[1]);
  await page.mouse.down();
  for (const [x, y] of rest) await page.mouse.move(x, y, { steps: 4 });
  if (release) await page.mouse.up();
}

/**
 * Selects the region (x, y, w, h) and waits for the annotating phase.
 * @param {import('playwright-core').Page} page @param {number} x @param {number} y @param {number} w @param {number} h
 */
async function selectRegion(page, x, y, w, h) {
  await drag(page, [
    [x, y],
    [x + w, y + h],
  ]);
  await page.waitForFunction(
    () => document.querySelector('[data-capture-overlay]')?.getAttribute('data-capture-phase') === 'annotate',
    null,
    {
      timeout: WAIT_MS,
    },
  );
}

/** The region's outline as drawn: [x, y, w, h]. @param {import('playwright-core').Page} page */
async function regionOutline(page) {
  return page.$eval('[data-capture-region-frame] > rect', (r) => ['x', 'y', 'width', 'height'].map((a) => Number(r.getAttribute(a))));
}

/**
 * Draws a rectangle with the rectangle tool from (x0, y0) to (x1, y1).
 * @param {import('playwright-core').Page} page @param {number} x0 @param {number} y0 @param {number} x1 @param {number} y1
 */
async function drawRect(page, x0, y0, x1, y1) {
  await page.locator('[data-drawing-tool="rect"] button').click();
  const before = await page.locator('[data-annotation-id]').count();
  await drag(page, [
    [x0, y0],
    [x1, y1],
  ]);
  await page.waitForFunction((n) => document.querySelectorAll('[data-annotation-id]').length > n, before, { timeout: WAIT_MS });
}

/** Waits until the page has asked the host to close its window. @param {import('playwright-core').Page} page */
async function waitForClose(page) {
  await page.waitForFunction(
    () => /** @type {any} */ (window).__fakeHost.calls.some((/** @type {any} */ c) => c.cmd === 'window.close'),
    null,
    {
      timeout: WAIT_MS,
    },
  );
}

/**
 * The arguments of the first request for `cmd`.
 * @param {{ cmd: string, args: any }[]} calls @param {string} cmd
 * @returns {any}
 */
function argsOf(calls, cmd) {
  const call = calls.find((c) => c.cmd === cmd);
  return call === undefined ? fail(`no ${cmd} request`) : call.args;
}

/** @param {{ cmd: string }[]} calls @param {string} cmd */
const count = (calls, cmd) => calls.filter((c) => c.cmd === cmd).length;

/** @param {{ cmd: string, args: any }[]} calls */
const drawingRowsWritten = (calls) =>
  calls.filter((c) => c.cmd === 'execute_in_transaction' && /^\s*INSERT INTO entities\b/i.test(c.args.sql)).length;

/** @param {{ cmd: string, args: any }[]} calls */
const emitted = (calls) =>
  calls.filter((c) => c.cmd === 'event.emit' && ['capture-saved', 'drawing-handoff'].includes(c.args.event)).map((c) => c.args);

/**
 * A page without a frame path is a black window and nothing else.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkBlankWithoutSource(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin, { src: null, waitForFrame: false });
  try {
    await page.locator('[data-capture-page="blank"]').waitFor({ state: 'attached', timeout: WAIT_MS });
    const shown = await page.evaluate(() => ({
      title: document.title,
      background: getComputedStyle(document.body).backgroundColor,
      text: document.body.innerText.trim(),
      overlay: document.querySelector('[data-capture-overlay]') !== null,
    }));
    expectEqual(shown, { title: 'Kelpa — Захват экрана', background: 'rgb(0, 0, 0)', text: '', overlay: false }, 'the blank capture page');
    expectEqual(frameReads(page), [], 'frame reads');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A drag of 7 × 300 shows its size in red with the minimum and is cleared on release; an 8 × 8
 * drag is accepted. A drag past the window's edge stops at the frame's edge.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkRegionMinimum(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin);
  try {
    expectEqual(count(await hostCalls(page), 'window.show'), 1, 'the window is shown once the frame is decoded');
    expectEqual(frameReads(page), [FRAME_PATH], 'the frame loaded once, as a picture of its path');
    await drag(
      page,
      [
        [100, 100],
        [107, 400],
      ],
      false,
    );
    const label = page.locator('[data-capture-size-label]');
    await page.waitForFunction(
      () => document.querySelector('[data-capture-size-label]')?.textContent?.startsWith('7 × 300') === true,
      null,
      {
        timeout: WAIT_MS,
      },
    );
    expectEqual(await label.textContent(), '7 × 300 · min 8×8', 'the label of a 7 × 300 region');
    expectEqual(await label.evaluate((e) => getComputedStyle(e).color), 'rgb(255, 77, 79)', 'the label is red');
    await page.mouse.up();
    await page.waitForFunction(() => document.querySelector('[data-capture-size-label]') === null, null, { timeout: WAIT_MS });
    expectEqual(await phase(page), 'select', 'the phase after a 7 × 300 drag');

    await drag(
      page,
      [
        [600, 300],
        [1200, 900],
      ],
      false,
    );
    await page.waitForFunction(() => document.querySelector('[data-capture-size-label]')?.textContent === '200 × 200', null, {
      timeout: WAIT_MS,
    });
    expectEqual(await label.evaluate((e) => getComputedStyle(e).color), 'rgb(255, 255, 255)', 'a large region is labelled in white');
    await page.mouse.up();
    await page.waitForFunction(
      () => document.querySelector('[data-capture-overlay]')?.getAttribute('data-capture-phase') === 'annotate',
      null,
      {
        timeout: WAIT_MS,
      },
    );
    expectEqual(await regionOutline(page), [600, 300, 200, 200], 'a drag past the edges stops at the frame');
    assertClean();
  } finally {
    await page.close();
  }

  const second = await openOverlay(context, origin);
  try {
    await selectRegion(second.page, 200, 200, 8, 8);
    expectEqual(await regionOutline(second.page), [200, 200, 8, 8], 'the accepted 8 × 8 region');
    second.assertClean();
  } finally {
    await second.page.close();
  }
}

/**
 * The handles: an edge dragged past the opposite one flips the region, a corner dragged onto the
 * opposite one leaves 8 × 8 at the fixed corner, a handle dragged off the window stops at the
 * frame's edge, and annotations stay where they were on the frame.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkRegionHandles(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin);
  try {
    await selectRegion(page, 100, 100, 300, 200);
    await drag(page, [
      [250, 100],
      [250, 360],
    ]);
    await page.waitForFunction(() => document.querySelector('[data-capture-region-frame] > rect')?.getAttribute('y') === '300', null, {
      timeout: WAIT_MS,
    });
    expectEqual(await regionOutline(page), [100, 300, 300, 60], 'n dragged below the bottom: the old bottom is the top');

    await drag(page, [
      [400, 360],
      [102, 302],
    ]);
    await page.waitForFunction(() => document.querySelector('[data-capture-region-frame] > rect')?.getAttribute('width') === '8', null, {
      timeout: WAIT_MS,
    });
    expectEqual(await regionOutline(page), [100, 300, 8, 8], 'br onto tl: 8 × 8 anchored at tl');

    await drag(page, [
      [108, 308],
      [700, 450],
    ]);
    await drag(page, [
      [100, 300],
      [-300, -200],
    ]);
    await page.waitForFunction(() => document.querySelector('[data-capture-region-frame] > rect')?.getAttribute('x') === '0', null, {
      timeout: WAIT_MS,
    });
    expectEqual(await regionOutline(page), [0, 0, 700, 450], 'a handle dragged off the window stops at the frame');

    // A rectangle at frame (200, 150); the left edge moves 10 pixels right.
    await drawRect(page, 200, 150, 260, 190);
    await page.locator('[data-drawing-tool="select"] button').click();
    await drag(page, [
      [0, 225],
      [10, 225],
    ]);
    await page.waitForFunction(() => document.querySelector('[data-capture-region-frame] > rect')?.getAttribute('x') === '10', null, {
      timeout: WAIT_MS,
    });
    await page.locator('[data-capture-action="save"]').click();
    await waitForClose(page);
    const calls = await hostCalls(page);
    const region = argsOf(calls, 'save_capture_region');
    expectEqual([region.x, region.y, region.width, region.height], [10, 0, 690, 450], 'the region cropped');
    const insert = calls.find((c) => c.cmd === 'execute_in_transaction' && /INSERT INTO drawing_annotations/i.test(c.args.sql));
    if (insert === undefined) fail('no annotation was written');
    const geometry = insert.args.values.find((/** @type {unknown} */ v) => typeof v === 'string' && v.includes('"kind":"rect"'));
    expectEqual(JSON.parse(geometry), { kind: 'rect', x: 190, y: 150, w: 60, h: 40 }, 'the rectangle stays on the frame');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Save, pressed twice at once, creates one drawing; then the frame goes, the picture reaches the
 * clipboard, the main window hears "capture-saved", comes back, and the overlay closes. Hand-off
 * sends "drawing-handoff" and leaves the clipboard alone.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSaveOnceAndHandoff(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin);
  try {
    await selectRegion(page, 300, 100, 200, 150);
    await drawRect(page, 330, 130, 420, 200);
    await page.keyboard.press('Control+s');
    await page.locator('[data-capture-action="save"]').click();
    await page.keyboard.press('Control+s');
    await waitForClose(page);
    const calls = await hostCalls(page);
    expectEqual(
      [
        ...['save_capture_region', 'clipboard.write_image', 'show_main_window', 'window.close'].map((c) => count(calls, c)),
        drawingRowsWritten(calls),
      ],
      [1, 1, 1, 1, 1],
      'crops, clipboard writes, main window shows, closes, drawing rows written',
    );
    const crop = argsOf(calls, 'save_capture_region');
    expectEqual(
      { srcPath: crop.srcPath, x: crop.x, y: crop.y, width: crop.width, height: crop.height },
      { srcPath: FRAME_PATH, x: 300, y: 100, width: 200, height: 150 },
      'the crop',
    );
    expectEqual(
      calls
        .filter((c) => c.cmd === 'fs.remove')
        .map((c) => c.args.path)
        .includes(FRAME_PATH),
      true,
      'the frame file is deleted',
    );
    const events = emitted(calls);
    expectEqual(events.length, 1, 'events sent');
    const { event, payload } = events[0];
    expectEqual(event, 'capture-saved', 'the event');
    expectEqual(payload.drawingId, crop.drawingId, 'the event names the new drawing');
    expectEqual(payload.path.endsWith(`/drawings/${crop.drawingId}.png`), true, `the backdrop path ${payload.path}`);
    expectEqual([payload.clipboardCopied, payload.exportFailed], [true, false], 'clipboardCopied, exportFailed');
    const closeIndex = calls.findIndex((c) => c.cmd === 'window.close');
    if (calls.findIndex((c) => c.cmd === 'show_main_window') > closeIndex) fail('the main window is shown after the overlay closed');
    assertClean();
  } finally {
    await page.close();
  }

  // Copy and close while the crop is still on its way change nothing: the save finishes alone.
  const busy = await openOverlay(context, origin, { holdCommands: ['save_capture_region'] });
  try {
    await selectRegion(busy.page, 300, 100, 200, 150);
    await drawRect(busy.page, 330, 130, 420, 200);
    await busy.page.keyboard.press('Control+s');
    await busy.page.waitForFunction(
      () => /** @type {any} */ (window).__fakeHost.calls.some((/** @type {any} */ c) => c.cmd === 'save_capture_region'),
      null,
      { timeout: WAIT_MS },
    );
    await busy.page.keyboard.press('Control+c');
    await busy.page.locator('[data-drawing-action="close"]').click();
    await releaseHeld(busy.page, 'save_capture_region');
    await waitForClose(busy.page);
    const calls = await hostCalls(busy.page);
    expectEqual(
      [...['save_capture_region', 'clipboard.write_image', 'window.close'].map((c) => count(calls, c)), emitted(calls).map((e) => e.event)],
      [1, 1, 1, ['capture-saved']],
      'crops, clipboard writes, closes, events when Copy and Close come during a save',
    );
    expectEqual(await busy.page.locator('[data-discard-dialog]').count(), 0, 'discard dialogs');
    busy.assertClean();
  } finally {
    await busy.page.close();
  }

  const handoff = await openOverlay(context, origin);
  try {
    await selectRegion(handoff.page, 50, 50, 120, 90);
    await handoff.page.locator('[data-drawing-action="maximize"]').click();
    await waitForClose(handoff.page);
    const calls = await hostCalls(handoff.page);
    expectEqual(count(calls, 'clipboard.write_image'), 0, 'clipboard writes on hand-off');
    const events = emitted(calls);
    const crop = argsOf(calls, 'save_capture_region');
    expectEqual(events, [{ event: 'drawing-handoff', payload: { drawingId: crop.drawingId } }], 'the hand-off event');
    handoff.assertClean();
  } finally {
    await handoff.page.close();
  }
}

/**
 * A save whose crop fails shows the red notification and keeps the overlay; the next save creates
 * the drawing. A clipboard write that fails after the commit is told in "capture-saved".
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkFailedSaveIsRetried(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin, {
    failOnce: ['save_capture_region'],
    failCommands: ['clipboard.write_image'],
    expectedErrors: ['[capture] failed to save the drawing', '[capture] saved, but failed to copy the flattened PNG to the clipboard'],
  });
  try {
    await selectRegion(page, 200, 120, 160, 100);
    await drawRect(page, 230, 150, 300, 200);
    await page.locator('[data-capture-action="save"]').click();
    const notice = page.locator('.mantine-Notification-root', { hasText: 'Could not save the capture' });
    await notice.waitFor({ timeout: WAIT_MS });
    if (!(await notice.textContent())?.includes('save_capture_region: refused once by the test')) fail('the notification lacks the error');
    expectEqual([count(await hostCalls(page), 'window.close'), await phase(page)], [0, 'annotate'], 'closes, phase after the failure');
    // The notification covers the bottom right of this small window: the key saves again.
    await page.keyboard.press('Control+s');
    await waitForClose(page);
    const calls = await hostCalls(page);
    expectEqual([count(calls, 'save_capture_region'), drawingRowsWritten(calls)], [2, 1], 'crops, drawing rows written');
    const saved = emitted(calls);
    expectEqual(
      saved.map((e) => [e.event, e.payload.clipboardCopied, e.payload.exportFailed]),
      [['capture-saved', false, false]],
      'the event after a failed clipboard write',
    );
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A saved drawing whose new backdrop cannot be read back: the picture would show the fill in
 * place of the screenshot, so neither the clipboard nor the screenshots folder gets it, and
 * "capture-saved" says so.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkUnreadableBackdropAfterSave(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin, {
    unreadableUnder: '/home/user/.local/share/com.kelpa.desktop/drawings/',
    expectedErrors: ['[capture] saved, but failed'],
  });
  try {
    await selectRegion(page, 300, 100, 200, 150);
    await page.keyboard.press('Control+s');
    await waitForClose(page);
    const calls = await hostCalls(page);
    expectEqual(
      [drawingRowsWritten(calls), count(calls, 'clipboard.write_image'), count(calls, 'save_drawing_export')],
      [1, 0, 0],
      'drawing rows written, clipboard writes, exports',
    );
    expectEqual(
      emitted(calls).map((e) => [e.event, e.payload.clipboardCopied, e.payload.exportFailed]),
      [['capture-saved', false, true]],
      'the event',
    );
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The style controls on a selected rectangle of a frame shown at 1.5 frame pixels per CSS pixel:
 * a colour, the preset S (3 frame pixels), the halo switched off and back by undo.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkStyleControls(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin, { frame: DENSE_FRAME });
  try {
    await selectRegion(page, 100, 100, 400, 300);
    await drawRect(page, 150, 150, 300, 250);
    await page.locator('[data-drawing-tool="select"] button').click();
    // On the rectangle's left edge.
    await page.mouse.click(150, 200);
    await page.locator('[data-annotation-id][data-selected]').waitFor({ timeout: WAIT_MS });
    await page.locator('[data-swatch="coral"] button').click();
    await page.locator('[data-size-preset="S"]').click();
    await page.locator('[data-capture-action="halo"] button').click();
    expectEqual(
      await page.locator('[data-capture-action="halo"] button').getAttribute('aria-pressed'),
      'false',
      'the halo after its toggle',
    );
    await page.keyboard.press('Control+z');
    await page.waitForFunction(
      () => document.querySelector('[data-capture-action="halo"] button')?.getAttribute('aria-pressed') === 'true',
      null,
      { timeout: WAIT_MS },
    );
    await page.keyboard.press('Control+s');
    await waitForClose(page);
    const calls = await hostCalls(page);
    const crop = argsOf(calls, 'save_capture_region');
    expectEqual([crop.x, crop.y, crop.width, crop.height], [150, 150, 600, 450], 'the region in frame pixels');
    const insert = calls.find((c) => c.cmd === 'execute_in_transaction' && /INSERT INTO drawing_annotations/i.test(c.args.sql));
    if (insert === undefined) fail('no annotation was written');
    const styleText = insert.args.values.find((/** @type {unknown} */ v) => typeof v === 'string' && v.includes('"colorToken"'));
    expectEqual(JSON.parse(styleText), { colorToken: 'coral', strokeWidth: 3, halo: true }, 'the stored style');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Copy puts the flattened region on the clipboard, writes nothing to the database, deletes the
 * frame and leaves.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCopyCommitsNothing(context, origin) {
  for (const way of ['toolbar', 'Ctrl+C']) await copyOnce(context, origin, way);
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 * @param {string} way
 */
async function copyOnce(context, origin, way) {
  const { page, assertClean } = await openOverlay(context, origin);
  try {
    await selectRegion(page, 380, 200, 40, 30);
    // Away from the handles' zones, which take the outer quarter of so small a region.
    await drawRect(page, 392, 210, 408, 221);
    if (way === 'toolbar') await page.locator('[data-capture-action="copy"]').click();
    else await page.keyboard.press('Control+c');
    await waitForClose(page);
    const calls = await hostCalls(page);
    expectEqual(
      ['clipboard.write_image', 'save_capture_region', 'begin_transaction', 'sql.execute', 'show_main_window'].map((c) => count(calls, c)),
      [1, 0, 0, 0, 1],
      `${way}: clipboard writes, crops, transactions, statements, main window shows`,
    );
    expectEqual(calls.find((c) => c.cmd === 'fs.remove')?.args.path, FRAME_PATH, 'the deleted file');
    expectEqual(emitted(calls), [], 'events to the main window');
    // The picture is the 40 × 30 region: the PNG header says so.
    const size = await page.evaluate(async (image) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(image), (ch) => ch.charCodeAt(0))], { type: 'image/png' }));
      return [bitmap.width, bitmap.height];
    }, argsOf(calls, 'clipboard.write_image').image);
    expectEqual(size, [40, 30], 'the copied picture');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Escape while selecting leaves at once; with annotations the close asks first, shows their
 * count, Cancel stays and "Leave without saving" leaves without writing anything.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkDiscardDialog(context, origin) {
  const quick = await openOverlay(context, origin);
  try {
    await quick.page.keyboard.press('Escape');
    await waitForClose(quick.page);
    expectEqual(count(await hostCalls(quick.page), 'show_main_window'), 1, 'Escape while selecting shows the main window');
    quick.assertClean();
  } finally {
    await quick.page.close();
  }

  const { page, assertClean } = await openOverlay(context, origin);
  try {
    await selectRegion(page, 100, 100, 400, 300);
    await drawRect(page, 150, 150, 200, 200);
    await drawRect(page, 250, 150, 300, 220);
    // The first Escape leaves the rectangle tool, the second closes.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    const dialog = page.locator('[data-discard-dialog]');
    await dialog.waitFor({ timeout: WAIT_MS });
    expectEqual(await page.locator('.mantine-Modal-title').textContent(), 'Leave and lose the drawing?', 'the title');
    expectEqual(await dialog.locator('p').first().textContent(), 'Unsaved annotations: 2.', 'the body');
    await page.locator('[data-discard-action="cancel"]').click();
    await dialog.waitFor({ state: 'detached', timeout: WAIT_MS });
    expectEqual(count(await hostCalls(page), 'window.close'), 0, 'closes after Cancel');

    await page.locator('[data-drawing-action="close"]').click();
    await dialog.waitFor({ timeout: WAIT_MS });
    await page.locator('[data-discard-action="discard"]').click();
    await waitForClose(page);
    const calls = await hostCalls(page);
    expectEqual(
      ['save_capture_region', 'begin_transaction', 'clipboard.write_image', 'fs.remove', 'show_main_window'].map((c) => count(calls, c)),
      [0, 0, 0, 1, 1],
      'crops, transactions, clipboard writes, deletions, main window shows',
    );
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A frame that cannot be read: the overlay logs it, deletes the frame, shows the main window and
 * closes without ever showing itself.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkUnreadableFrame(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin, {
    frameUnreadable: true,
    expectedErrors: ['[capture] failed to read or decode the frame', 'Failed to load resource'],
    waitForFrame: false,
  });
  try {
    await waitForClose(page);
    const calls = await hostCalls(page);
    expectEqual(
      ['fs.remove', 'show_main_window', 'window.show'].map((c) => count(calls, c)),
      [1, 1, 0],
      'deletions, main window shows, own shows',
    );
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The annotating overlay in light English, dark Russian and high contrast: the toolbar stays on
 * screen, wrapped in a narrow window and in one row in a wide one. Screenshots go to /tmp.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkOverlayLooks(context, origin) {
  for (const look of [
    { language: 'en', scheme: 'light', contrast: false, name: 'light-en' },
    { language: 'ru', scheme: 'dark', contrast: false, name: 'dark-ru' },
    { language: 'ru', scheme: 'light', contrast: true, name: 'contrast-ru' },
  ]) {
    const { page, assertClean } = await openOverlay(context, origin, look);
    try {
      await page.setViewportSize({ width: 800, height: 500 });
      await selectRegion(page, 120, 60, 560, 300);
      await drawRect(page, 200, 100, 400, 250);
      const bar = await page.locator('[data-capture-toolbar]').boundingBox();
      if (bar === null) fail('no toolbar');
      if (bar.x < 0 || bar.x + bar.width > 800 || bar.y + bar.height > 500)
        fail(`${look.name}: the toolbar leaves the window: ${JSON.stringify(bar)}`);
      await page.screenshot({ path: `/tmp/kelpa-capture-overlay-${look.name}.png` });
      // At this width the groups wrap onto a second row; a wide window holds them in one.
      const wrapped = () => page.locator('[data-capture-toolbar]').getAttribute('data-wrapped');
      expectEqual(await wrapped(), 'true', `${look.name}: the toolbar at 800 pixels is wrapped`);
      await page.setViewportSize({ width: 1600, height: 1000 });
      await page.waitForFunction(() => document.querySelector('[data-capture-toolbar]')?.getAttribute('data-wrapped') === 'false', null, {
        timeout: WAIT_MS,
      });
      assertClean();
    } finally {
      await page.close();
    }
  }
}

/**
 * "2×ESC" with a toolbar tooltip open: after a click on the rectangle tool and one on the select
 * tool (its tooltip shows under the pointer), one Escape closes an overlay without annotations.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkEscapePastToolbarTooltip(context, origin) {
  const { page, assertClean } = await openOverlay(context, origin);
  try {
    await selectRegion(page, 100, 100, 400, 300);
    await page.click('[data-capture-toolbar] [data-drawing-tool="rect"] button');
    await page.click('[data-capture-toolbar] [data-drawing-tool="select"] button');
    await page.waitForSelector('[role="tooltip"]', { state: 'visible', timeout: WAIT_MS });
    await page.keyboard.press('Escape');
    await waitForClose(page);
    assertClean();
  } finally {
    await page.close();
  }
}
