// Browser checks of the drawings place in the browser development mode, as a user clicks: "+"
// opens a blank drawing in edit mode; a rectangle drawn and saved with Ctrl+S is what the drawing
// holds when it is read again; the card menu renames, pins, moves to the trash, and the trash's
// drawing facet restores; Ctrl+= / Ctrl+- / Ctrl+0 step the gallery's thumbnail size, stopping at
// the ends. Each check opens the built main page in a fresh page (its own in-memory database).

import { eventually, expectEqual, fail, openWorkspace } from './workspace.mjs';

const WAIT_MS = 15_000;
const SIZE = { width: 1400, height: 860 };
const CARD = '[data-drawing-card]';

/** @param {import('playwright-core').Page} page */
async function openDrawingsPlace(page) {
  await page.click('[data-nav-item="drawings"]');
  await page.waitForSelector('[data-drawings-gallery]', { timeout: WAIT_MS });
}

/**
 * "+" makes a blank drawing; answers its id once its panel shows.
 * @param {import('playwright-core').Page} page
 */
async function newDrawing(page) {
  const before = await page.$$eval('[data-drawing-panel]', (panels) => panels.map((p) => p.getAttribute('data-drawing-panel')));
  await page.click('[data-testid="new-drawing"]');
  const handle = await page.waitForFunction(
    (known) => {
      const ids = Array.from(document.querySelectorAll('[data-drawing-panel]')).map((p) => p.getAttribute('data-drawing-panel'));
      return ids.find((id) => id !== null && !known.includes(id)) ?? null;
    },
    before,
    { timeout: WAIT_MS },
  );
  return /** @type {string} */ (await handle.jsonValue());
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string} id
 * @param {string} action
 */
async function cardMenu(page, id, action) {
  await page.click(`[data-drawing-card="${id}"]`, { button: 'right' });
  await page.click(`[data-row-menu-item="${action}"]`, { timeout: WAIT_MS });
}

/** @param {import('playwright-core').Page} page */
function cardIds(page) {
  return page.$$eval(CARD, (cards) => cards.map((c) => c.getAttribute('data-drawing-card')));
}

/**
 * "+" opens edit mode; a rectangle saved with Ctrl+S is read back as the drawing's one annotation.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkNewDrawingSaved(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openDrawingsPlace(page);
    const id = await newDrawing(page);
    const panel = `[data-drawing-panel="${id}"]`;
    await page.waitForSelector(`${panel}[data-drawing-mode="edit"]`, { timeout: WAIT_MS });
    await page.waitForSelector(`[data-drawing-card="${id}"]`, { timeout: WAIT_MS });

    await page.click(`${panel} [data-drawing-tool="rect"] button`);
    const box = await page.locator(`${panel} svg[data-tool]`).boundingBox();
    if (box === null) return fail('the canvas has no box');
    await page.mouse.move(box.x + box.width * 0.2, box.y + box.height * 0.2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * 0.4, box.y + box.height * 0.35, { steps: 6 });
    await page.mouse.move(box.x + box.width * 0.6, box.y + box.height * 0.5, { steps: 6 });
    await page.mouse.up();
    await page.waitForSelector(`${panel}[data-drawing-dirty="true"]`, { timeout: WAIT_MS });
    expectEqual(await page.locator(`${panel} [data-annotation-id]`).count(), 1, 'one rectangle on the canvas');

    await page.keyboard.press('Control+s');
    await page.waitForSelector(`${panel}:not([data-drawing-dirty])`, { timeout: WAIT_MS });

    // Read again from the database: close the drawing's tab and open it from its card.
    await page.click(`[data-drawing-card="${id}"]`);
    await page.waitForSelector(`${panel} [data-annotation-id]`, { timeout: WAIT_MS });
    expectEqual(await page.locator(`${panel} [data-annotation-id]`).count(), 1, 'the saved drawing holds the rectangle');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The card menu renames and pins (the pinned section shows), moves to the trash (the card leaves),
 * and the trash's drawing facet restores it.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkRenamePinTrashRestore(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openDrawingsPlace(page);
    const first = await newDrawing(page);
    const second = await newDrawing(page);
    await eventually(() => cardIds(page).then((ids) => ids.length), 2, 'two cards');

    await cardMenu(page, first, 'rename');
    const field = page.locator(`[data-drawing-rename="${first}"] input, input[data-drawing-rename="${first}"]`).first();
    await field.fill('Harbour plan');
    await field.press('Enter');
    await eventually(() => page.getAttribute(`[data-drawing-card="${first}"]`, 'aria-label'), 'Harbour plan', 'the renamed card');

    await cardMenu(page, first, 'pin');
    await page.waitForSelector('[data-drawings-section="pinned"]', { timeout: WAIT_MS });
    expectEqual(await cardIds(page), [first, second], 'the pinned drawing comes first');

    await cardMenu(page, first, 'delete');
    await page.getByRole('dialog').getByRole('button', { name: 'Delete', exact: true }).click({ timeout: WAIT_MS });
    await eventually(() => cardIds(page), [second], 'the trashed drawing leaves the place');

    await page.click('[data-nav-item="trash"]');
    await page.click('[data-testid="place-frame"] [role="radio"][aria-label^="Drawings —"]', { timeout: WAIT_MS });
    await page.waitForSelector(`[data-drawing-card="${first}"]`, { timeout: WAIT_MS });
    await cardMenu(page, first, 'restore');
    await page.waitForSelector(`[data-drawing-card="${first}"]`, { state: 'detached', timeout: WAIT_MS });

    await openDrawingsPlace(page);
    await eventually(() => cardIds(page).then((ids) => [...ids].sort()), [first, second].sort(), 'the restored drawing is back');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Ctrl+= and Ctrl+- step the thumbnail size while the focus is in the gallery, Ctrl+0 goes back to
 * medium; at the largest step Ctrl+= stores nothing.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkGalleryZoomKeys(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openDrawingsPlace(page);
    const id = await newDrawing(page);
    await newDrawing(page);
    const card = page.locator(`[data-drawing-card="${id}"]`);
    await card.waitFor({ timeout: WAIT_MS });
    const height = async () => Math.round((await card.boundingBox())?.height ?? 0);
    const stored = () => page.evaluate(() => localStorage.getItem('kelpa:drawings-gallery-zoom'));
    const step = () => page.getAttribute('[data-gallery-zoom]', 'data-gallery-zoom');
    expectEqual(await step(), 'medium', 'the default step');
    const medium = await height();

    await card.focus();
    await page.keyboard.press('Control+Minus');
    await eventually(step, 'small', 'Ctrl+- makes the thumbnails smaller');
    await eventually(async () => (await height()) < medium, true, 'the small cards are lower');
    await card.focus();
    await page.keyboard.press('Control+Equal');
    await page.keyboard.press('Control+Equal');
    await eventually(step, 'large', 'Ctrl+= twice reaches the largest step');
    expectEqual(await stored(), 'large', 'the stored step');
    await page.evaluate(() => {
      const counter = /** @type {{ zoomWrites?: (string | null)[] }} */ (window);
      counter.zoomWrites = [];
      window.addEventListener('kelpa:drawings-gallery-zoom-change', () =>
        counter.zoomWrites?.push(localStorage.getItem('kelpa:drawings-gallery-zoom')),
      );
    });
    await page.keyboard.press('Control+Equal');
    // The keys are handled in order: once Ctrl+0 has stored its step, Ctrl+= has been handled.
    await page.keyboard.press('Control+0');
    await eventually(step, 'medium', 'Ctrl+0 goes back to medium');
    const writes = await page.evaluate(() => /** @type {{ zoomWrites?: (string | null)[] }} */ (window).zoomWrites);
    expectEqual(writes?.slice(0, -1), [], 'Ctrl+= at the largest step stores nothing');
    expectEqual(writes?.at(-1), 'medium', 'the step Ctrl+0 stored');

    await page.click('[data-view-mode-option="list"]');
    await page.waitForSelector('[data-drawing-row]', { timeout: WAIT_MS });
    expectEqual(await page.locator('[data-gallery-zoom]').isDisabled(), true, 'the zoom button is disabled in the list');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A toolbar click leaves its tooltip open under the pointer; one Escape still leaves fullscreen
 * (the select tool, nothing selected).
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkEscapePastToolbarTooltip(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openDrawingsPlace(page);
    const id = await newDrawing(page);
    const panel = `[data-drawing-panel="${id}"]`;
    await page.waitForSelector(`${panel}[data-drawing-mode="edit"]`, { timeout: WAIT_MS });
    await page.click(`${panel} [data-drawing-action="fullscreen"] button`);
    await page.waitForSelector(`${panel}[data-drawing-fullscreen="true"]`, { timeout: WAIT_MS });
    await page.click(`${panel} [data-drawing-tool="select"] button`);
    await page.waitForSelector('[role="tooltip"]', { state: 'visible', timeout: WAIT_MS });
    await page.keyboard.press('Escape');
    await page.waitForSelector(`${panel}:not([data-drawing-fullscreen])`, { timeout: WAIT_MS });
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The card menu gives a drawing tags and a colour: the card shows the tag chip and the tint, and the
 * open place's tag condition keeps the drawing listed.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTagsAndColourFromTheMenu(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openDrawingsPlace(page);
    const id = await newDrawing(page);
    const card = `[data-drawing-card="${id}"]`;
    await page.waitForSelector(card, { timeout: WAIT_MS });
    await cardMenu(page, id, 'tags');
    await page.fill('[data-entity-tags-color-popover] [data-tag-create-input]', 'Field trip');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    const chips = () =>
      page.$$eval(`${card}`, (cards) =>
        cards.map((c) => c.closest('.drawingCardCell')?.querySelector('.noteTagChip')?.textContent ?? null),
      );
    await eventually(chips, ['#Field trip'], 'the tag chip on the card');

    await cardMenu(page, id, 'color');
    await page.click('[data-entity-tags-color-popover] [data-color-swatch="sky"]');
    await eventually(() => page.$eval(card, (c) => c.classList.contains('cSky')), true, 'the sky tint');

    await page.click('[data-nav-item="opened"]');
    await page.waitForSelector(card, { timeout: WAIT_MS });
    await page.fill('[data-testid="place-frame"] input', '#Field');
    await page.waitForFunction(() => document.querySelector('[data-testid="filter-panel"]')?.textContent?.includes('Field trip'), null, {
      timeout: WAIT_MS,
    });
    await page.keyboard.press('Enter');
    await eventually(
      () => page.$eval('[data-testid="place-frame"] input', (input) => /** @type {HTMLInputElement} */ (input).value),
      '',
      'the hash word taken as a tag condition',
    );
    await page.waitForSelector(card, { timeout: WAIT_MS });
    assertClean();
  } finally {
    await page.close();
  }
}
