// Browser checks of the notes place, its selection and the trash in the browser development mode,
// as a user clicks: pinning, dragging the pinned order, Ctrl and Shift selections with the bulk
// bar, the held delete confirmation, the trash with its banner, restore and emptying, and the order
// menu. Each check opens the built main page in a fresh page (its own in-memory database).

import { afterRender, eventually, expectEqual, openWorkspace, writeNewNote } from './workspace.mjs';

const WAIT_MS = 15_000;
const SIZE = { width: 1280, height: 800 };
const ITEM = '[data-note-card], [data-note-row]';

/**
 * @param {string} message
 * @returns {never}
 */
function fail(message) {
  throw new Error(message);
}

/**
 * Writes notes titled `titles` one after the other (the last one is listed first) and leaves the editor.
 * @param {import('playwright-core').Page} page
 * @param {string[]} titles
 */
async function seedNotes(page, titles) {
  for (const title of titles) {
    await writeNewNote(page, title, `body of ${title}`);
    await page.keyboard.press('Escape');
  }
  await eventually(() => listedTitles(page).then((t) => t.length), titles.length, 'notes listed after writing them');
}

/**
 * The titles of the listed notes in display order.
 * @param {import('playwright-core').Page} page
 */
async function listedTitles(page) {
  return page.$$eval(ITEM, (items) =>
    items.map((item) => (item.querySelector('[data-testid="note-row-title"], [data-testid="note-card-title"]')?.textContent ?? '').trim()),
  );
}

/**
 * The listed item of a note by its title.
 * @param {import('playwright-core').Page} page
 * @param {string} title
 */
function item(page, title) {
  return page
    .locator(ITEM)
    .filter({ has: page.locator(`[data-testid="note-row-title"], [data-testid="note-card-title"]`, { hasText: title }) })
    .first();
}

/** @param {import('playwright-core').Page} page */
async function sectionLabels(page) {
  return page.$$eval('.sectionLabel', (labels) => labels.map((l) => l.textContent));
}

/**
 * Right-clicks a note and picks an entry of its menu.
 * @param {import('playwright-core').Page} page
 * @param {string} title
 * @param {string} action
 */
async function menuAction(page, title, action) {
  await item(page, title).click({ button: 'right' });
  await page.click(`[data-row-menu-item="${action}"]`, { timeout: WAIT_MS });
}

/**
 * @param {import('playwright-core').Page} page
 * @param {'notes' | 'opened' | 'trash'} place
 */
async function goTo(page, place) {
  await page.click(`[data-nav-item="${place}"]`);
  await page.waitForFunction((p) => document.querySelector(`[data-nav-item="${p}"]`)?.getAttribute('aria-current') === 'page', place, {
    timeout: WAIT_MS,
  });
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string} text
 */
async function search(page, text) {
  await page.fill('[data-testid="place-frame"] input[type="search"], [data-testid="place-frame"] input', text);
}

/**
 * Pin a note from its menu: the place shows "Pinned" above it and "Others" above the rest; in
 * selection, Ctrl+click two notes, the bulk bar counts 2 and pins both.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkPinAndBulkPin(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await seedNotes(page, ['Alpha', 'Beta', 'Gamma']);
    await menuAction(page, 'Alpha', 'pin');
    await eventually(() => sectionLabels(page), ['Pinned', 'Others'], 'section labels after pinning');
    await eventually(() => listedTitles(page), ['Alpha', 'Gamma', 'Beta'], 'pinned note first');

    await item(page, 'Gamma').click({ modifiers: ['Control'] });
    await item(page, 'Beta').click({ modifiers: ['Control'] });
    await eventually(() => page.textContent('[data-selection-count]'), '2', 'bulk bar count');
    expectEqual(await page.getAttribute('[data-bulk-action="pin"]', 'aria-label'), 'Pin', 'bulk pin label of two unpinned notes');
    await page.click('[data-bulk-action="pin"]');
    await eventually(() => page.locator('[data-selection-bar]').count(), 0, 'selection ends after the bulk action');
    await eventually(() => sectionLabels(page), ['Pinned'], 'every note pinned');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Shift+click adds the range between the anchor and the clicked note in display order (pinned
 * first); outside selection mode Shift+click just opens the note.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkShiftRange(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'list');
  try {
    await seedNotes(page, ['One', 'Two', 'Three', 'Four']);
    await menuAction(page, 'One', 'pin');
    await eventually(() => listedTitles(page), ['One', 'Four', 'Three', 'Two'], 'display order with the pinned note first');
    await item(page, 'Two').click({ modifiers: ['Shift'] });
    expectEqual(await page.locator('[data-selection-bar]').count(), 0, 'Shift+click outside selection opens, selects nothing');

    await item(page, 'Four').click({ modifiers: ['Control'] });
    await item(page, 'One').click({ modifiers: ['Shift'] });
    await eventually(() => page.textContent('[data-selection-count]'), '2', 'range from Four up to the pinned One');
    await item(page, 'Three').click({ modifiers: ['Shift'] });
    await eventually(() => page.textContent('[data-selection-count]'), '3', 'range from One down to Three');
    await page.keyboard.press('Escape');
    await eventually(() => page.locator('[data-selection-bar]').count(), 0, 'Escape ends the selection');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Bulk delete asks in a held dialog; confirming moves the notes to the trash. The trash is
 * read-only: an opened note shows the banner, and restore brings it back.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkBulkDeleteTrashAndRestore(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await seedNotes(page, ['Keep', 'Drop one', 'Drop two']);
    await item(page, 'Drop one').click({ modifiers: ['Control'] });
    await item(page, 'Drop two').click({ modifiers: ['Control'] });
    await page.click('[data-bulk-action="delete"]');
    const dialog = page.locator('[role="dialog"]').filter({ hasText: 'Delete 2 notes?' });
    await dialog.waitFor({ timeout: WAIT_MS });
    expectEqual(
      (await dialog.textContent())?.includes('The notes will move to Trash — you can restore them from there.'),
      true,
      'bulk body',
    );
    await dialog.locator('[data-pending-confirm]').click();
    await dialog.waitFor({ state: 'detached', timeout: WAIT_MS });
    await eventually(() => listedTitles(page), ['Keep'], 'notes left after the bulk delete');

    await goTo(page, 'trash');
    await eventually(async () => (await listedTitles(page)).sort(), ['Drop one', 'Drop two'], 'the trash holds them');
    expectEqual(await page.locator('[data-place-action="empty-trash"]').isEnabled(), true, 'empty trash enabled');

    await item(page, 'Drop one').click();
    await page.waitForSelector('[data-panel-state-banner]', { timeout: WAIT_MS });
    expectEqual(
      (await page.textContent('[data-panel-state-banner]'))?.includes('This note is in Trash. Restore it to edit.'),
      true,
      'read-only banner',
    );
    await page.click('[data-panel-state-banner] button');
    await eventually(() => listedTitles(page), ['Drop two'], 'the trash after restoring one note');

    await menuAction(page, 'Drop two', 'restore');
    await eventually(
      () => page.$$eval('[data-place-status-page] h2, [data-place-status-page] p', (texts) => texts.map((e) => e.textContent)),
      ['Trash is empty', 'Deleted notes, tasks and drawings end up here — you can restore them from here.'],
      '"Trash is empty" status page',
    );
    expectEqual(await page.locator('[data-place-action="empty-trash"]').isDisabled(), true, 'nothing to empty');
    await goTo(page, 'notes');
    await eventually(async () => (await listedTitles(page)).sort(), ['Drop one', 'Drop two', 'Keep'], 'restored notes are back');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * With a search narrowing the trash, "Empty trash" offers and deletes exactly the listed notes.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkEmptyTrashNarrowed(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await seedNotes(page, ['Plum jam', 'Plum cake', 'Apple pie']);
    for (const title of ['Plum jam', 'Plum cake', 'Apple pie']) await item(page, title).click({ modifiers: ['Control'] });
    await page.click('[data-bulk-action="delete"]');
    await page.locator('[role="dialog"] [data-pending-confirm]').click();
    await eventually(() => listedTitles(page), [], 'all notes trashed');

    await goTo(page, 'trash');
    await eventually(() => listedTitles(page).then((t) => t.length), 3, 'three notes in the trash');
    await search(page, 'Plum');
    await eventually(async () => (await listedTitles(page)).sort(), ['Plum cake', 'Plum jam'], 'the search narrows the trash');
    await page.click('[data-place-action="empty-trash"]');
    const tile = page.locator('[data-place-scope-tile="note"]');
    await tile.waitFor({ timeout: WAIT_MS });
    expectEqual(await tile.getAttribute('aria-label'), 'Notes: 2', 'the note tile counts the listed notes, not the whole trash');
    expectEqual(await page.textContent('[role="dialog"] [data-pending-confirm]'), 'Delete (2)', 'confirm label');
    await page.click('[role="dialog"] [data-pending-confirm]');
    await page.locator('[data-place-scope-tile]').first().waitFor({ state: 'detached', timeout: WAIT_MS });
    await search(page, '');
    await eventually(() => listedTitles(page), ['Apple pie'], 'only the listed notes were deleted');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Dragging a pinned card reorders the pinned block; with query text in the search field the
 * pinned block cannot be dragged.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkPinnedDrag(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await seedNotes(page, ['First', 'Second', 'Third']);
    for (const title of ['First', 'Second', 'Third']) await item(page, title).click({ modifiers: ['Control'] });
    await page.click('[data-bulk-action="pin"]');
    await eventually(() => sectionLabels(page), ['Pinned'], 'three pinned notes');
    const [top = '', middle = '', bottom = ''] = await listedTitles(page);

    const drag = async (/** @type {string} */ from, /** @type {string} */ to) => {
      const a = await item(page, from).boundingBox();
      const b = await item(page, to).boundingBox();
      if (a === null || b === null) return fail('no boxes to drag between');
      await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
      await page.mouse.down();
      await page.mouse.move(a.x + a.width / 2 + 10, a.y + a.height / 2 + 10, { steps: 4 });
      await page.mouse.move(b.x + b.width / 2, b.y + b.height - 4, { steps: 12 });
      await page.mouse.up();
    };
    await drag(top, bottom);
    await eventually(() => listedTitles(page), [middle, bottom, top], 'the dragged note moved to the end');

    await search(page, 'i');
    const matching = [middle, bottom, top].filter((title) => title.toLowerCase().includes('i'));
    await eventually(async () => (await listedTitles(page)).sort(), matching.sort(), 'the notes the query finds');
    const narrowed = await listedTitles(page);
    await drag(narrowed[0] ?? '', narrowed[narrowed.length - 1] ?? '');
    // With a query the pinned cards are not draggable at all: the frame after the pointer went up
    // shows the drag that did not start.
    await afterRender(page);
    expectEqual(await listedTitles(page), narrowed, 'no reorder while a query is typed');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Choosing the order "Title" turns grouping off: the group options are disabled with the note
 * "Grouping works with a date order".
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTitleOrderDisablesGrouping(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await seedNotes(page, ['Banana', 'Apple']);
    await page.click('[data-order-menu-button]');
    await page.getByRole('menuitemradio', { name: /month/i }).click();
    await page.waitForSelector('[data-timeline-strip]', { timeout: WAIT_MS });
    await page.click('[data-order-menu-button]');
    await page.getByRole('menuitemradio', { name: /^(title|alphabetical)$/i }).click();
    await eventually(() => listedTitles(page), ['Apple', 'Banana'], 'ordered by title');
    expectEqual(await page.locator('[data-timeline-strip]').count(), 0, 'no timeline without grouping');
    await page.click('[data-order-menu-button]');
    expectEqual(await page.getByRole('menuitemradio', { name: /month/i }).isDisabled(), true, 'group options disabled');
    expectEqual((await page.getByText('Grouping works with a date order').count()) > 0, true, 'the date-order hint');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Opening more notes at once than the batch threshold of the settings asks first: cancelling opens
 * nothing, confirming opens each note in a panel of its own.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkBatchOpenGuard(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1600, height: 800 }, 'list');
  try {
    await page.evaluate(() => localStorage.setItem('kelpa:batch-open-warning', '1'));
    await seedNotes(page, ['Left', 'Right']);
    await page.click('[data-testid="panel-action-close"]');
    const panels = () => page.locator('.zoneGrid > .panelCell').count();
    await eventually(panels, 0, 'no panel before opening');

    const openBoth = async () => {
      await item(page, 'Left').click({ modifiers: ['Control'] });
      await item(page, 'Right').click({ modifiers: ['Control'] });
      await page.click('[data-bulk-action="openInNewPanel"]');
      const dialog = page.locator('[role="dialog"]').filter({ hasText: 'Open many at once?' });
      await dialog.waitFor({ timeout: WAIT_MS });
      expectEqual(
        (await dialog.textContent())?.includes('You are opening 2 at once — more than the threshold of 1 from settings. Continue?'),
        true,
        'the batch warning names the count and the threshold',
      );
      return dialog;
    };
    const first = await openBoth();
    await first.getByRole('button', { name: 'Cancel' }).click();
    await first.waitFor({ state: 'detached', timeout: WAIT_MS });
    // The dialog's answer is handled as it closes: the next frame shows any panel it opened.
    await afterRender(page);
    expectEqual(await panels(), 0, 'cancelling opens nothing');

    const second = await openBoth();
    await second.getByRole('button', { name: 'Open' }).click();
    await eventually(panels, 2, 'each note in a panel of its own');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The note menu's "Color…" sets the note's colour; "Tags…" creates a tag by name and gives it to
 * the note, and the chip shows it as carried.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTagsAndColorPopover(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await seedNotes(page, ['Painted']);
    await menuAction(page, 'Painted', 'color');
    const popover = page.locator('[data-entity-tags-color-popover]');
    await popover.waitFor({ timeout: WAIT_MS });
    await popover.locator('[data-color-swatch="sky"]').click();
    await eventually(
      () => item(page, 'Painted').evaluate((el) => el.classList.contains('noteColor-sky')),
      true,
      'the card takes the colour',
    );
    expectEqual(await popover.count(), 0, 'choosing a colour closes the popover');

    await menuAction(page, 'Painted', 'tags');
    await popover.waitFor({ timeout: WAIT_MS });
    await popover.locator('[data-tag-create-input]').fill('urgent');
    await page.keyboard.press('Enter');
    const chip = popover.locator('[data-tag-chip] input, input[data-tag-chip]').first();
    await chip.waitFor({ state: 'attached', timeout: WAIT_MS });
    await eventually(() => chip.isChecked(), true, 'the new tag is carried');
    expectEqual(await popover.locator('[data-tag-create-input]').inputValue(), '', 'the field is cleared');
    await page.keyboard.press('Escape');
    await eventually(() => popover.count(), 0, 'Escape closes the popover');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The open place lists the notes open in panels; "Close all" asks with scope tiles and closes them.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkOpenPlaceCloseAll(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1600, height: 800 }, 'list');
  try {
    await seedNotes(page, ['Left', 'Right', 'Closed']);
    await page.click('[data-testid="panel-action-close"]');
    await item(page, 'Left').click({ modifiers: ['Control'] });
    await item(page, 'Right').click({ modifiers: ['Control'] });
    await page.click('[data-bulk-action="openInNewPanel"]');
    const panels = () => page.locator('.zoneGrid > .panelCell').count();
    await eventually(panels, 2, 'two panels');

    await goTo(page, 'opened');
    await eventually(async () => (await listedTitles(page)).sort(), ['Left', 'Right'], 'the open place lists the open notes');
    const closeAll = page.locator('[data-place-action="close-all"]');
    expectEqual(await closeAll.getAttribute('aria-label'), 'Close all (2)', 'close all counts them');
    await closeAll.click();
    const dialog = page.locator('[role="dialog"]').filter({ hasText: 'Close what is open?' });
    await dialog.waitFor({ timeout: WAIT_MS });
    expectEqual(await dialog.locator('[data-place-scope-tile="note"]').getAttribute('aria-label'), 'Notes: 2', 'the note tile');
    await dialog.locator('[data-pending-confirm]').click();
    await dialog.waitFor({ state: 'detached', timeout: WAIT_MS });
    await eventually(panels, 0, 'the panels are closed');
    await eventually(
      () => page.$$eval('[data-place-status-page] h2', (titles) => titles.map((e) => e.textContent)),
      ['Nothing is open'],
      'the empty open place',
    );
    expectEqual(await closeAll.isDisabled(), true, 'nothing left to close');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The floating copy of a dragged pinned card stays under the pointer, and the card lands where it
 * is dropped: dragged onto the middle card it takes the middle place.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkPinnedDragFollowsPointer(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await seedNotes(page, ['First', 'Second', 'Third']);
    for (const title of ['First', 'Second', 'Third']) await item(page, title).click({ modifiers: ['Control'] });
    await page.click('[data-bulk-action="pin"]');
    await eventually(() => sectionLabels(page), ['Pinned'], 'three pinned notes');
    const [top = '', middle = '', bottom = ''] = await listedTitles(page);
    const a = await item(page, top).boundingBox();
    const b = await item(page, middle).boundingBox();
    if (a === null || b === null) return fail('no boxes to drag between');
    const grab = { x: a.x + 30, y: a.y + 30 };
    await page.mouse.move(grab.x, grab.y);
    await page.mouse.down();
    await page.mouse.move(grab.x + 10, grab.y + 10, { steps: 4 });
    const to = { x: b.x + b.width / 2 + 10, y: b.y + 30 };
    await page.mouse.move(to.x, to.y, { steps: 12 });
    const overlay = await page.locator('.notesDragOverlay').boundingBox();
    if (overlay === null) return fail('no floating copy while dragging');
    // The copy keeps the grab point under the pointer.
    const offset = { x: Math.round(to.x - overlay.x), y: Math.round(to.y - overlay.y) };
    expectEqual(
      Math.abs(offset.x - 30) <= 2 && Math.abs(offset.y - 30) <= 2,
      true,
      `the grab point in the floating copy (${offset.x}, ${offset.y})`,
    );
    await page.mouse.up();
    await eventually(() => listedTitles(page), [middle, top, bottom], 'the dragged card took the middle place');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * At the default window size (1100×720) with one note open, the place actions of the trash and of
 * the open place are whole inside their top bar.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkPlaceActionsWhole(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1100, height: 720 }, 'grid');
  try {
    await seedNotes(page, ['Kept', 'Gone']);
    await menuAction(page, 'Gone', 'delete');
    await page.locator('[role="dialog"] button', { hasText: /^Delete$/ }).click();
    await eventually(() => listedTitles(page), ['Kept'], 'one note left');
    await item(page, 'Kept').click();
    await page.waitForSelector('[data-editor-panel]', { timeout: WAIT_MS });
    /** How much of the action the bar cuts off, in pixels. */
    const cut = (/** @type {string} */ action) =>
      page.$eval(`[data-place-action="${action}"]`, (button) => {
        const bar = /** @type {HTMLElement} */ (button.closest('[data-testid="top-bar"]'));
        const style = getComputedStyle(bar);
        const right = bar.getBoundingClientRect().right - parseFloat(style.paddingRight);
        const box = button.getBoundingClientRect();
        return box.width > 0 ? Math.max(0, Math.ceil(box.right - right)) : -1;
      });
    // The buttons of the bar's right side that show only in part (a sliver of an action giving way).
    const partlyShown = () =>
      page.$$eval('[data-testid="top-bar"] .topBarRight button', (buttons) =>
        buttons.flatMap((button) => {
          const box = button.getBoundingClientRect();
          if (box.width === 0 || button.closest('[inert]') !== null || getComputedStyle(button).visibility !== 'visible') return [];
          let left = box.left;
          let right = box.right;
          for (let el = button.parentElement; el !== null && !el.matches('[data-testid="top-bar"]'); el = el.parentElement) {
            if (getComputedStyle(el).overflowX === 'visible') continue;
            const clip = el.getBoundingClientRect();
            left = Math.max(left, clip.left);
            right = Math.min(right, clip.right);
          }
          const shown = Math.max(0, right - left);
          return shown > 0 && shown < box.width - 0.5
            ? [`${button.getAttribute('aria-label') ?? button.textContent}: ${shown.toFixed(1)} of ${box.width.toFixed(1)} px`]
            : [];
        }),
      );
    for (const [place, action] of /** @type {const} */ ([
      ['trash', 'empty-trash'],
      ['opened', 'close-all'],
    ])) {
      await goTo(page, place);
      await page.waitForSelector(`[data-place-action="${action}"]`, { timeout: WAIT_MS });
      await eventually(() => cut(action), 0, `the part of "${action}" cut off`);
      await eventually(partlyShown, [], `the buttons of the ${place} bar shown in part`);
    }
    assertClean();
  } finally {
    await page.close();
  }
}
