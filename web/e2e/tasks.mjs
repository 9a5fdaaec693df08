// Browser checks of the Tasks page in the browser development mode, as a user clicks: "Add a
// task…" lists a row; a done click shows as pending, then the task moves to the done category;
// two quick clicks change nothing; "Clear done" sends the done tasks to the trash, whose tasks facet
// restores them; a rename in place, and an emptied rename that keeps the previous text. Each check
// opens the built main page in a fresh page (its own in-memory database).

import { eventually, expectEqual, openWorkspace } from './workspace.mjs';

const WAIT_MS = 15_000;
const SIZE = { width: 1280, height: 800 };
const PAGE = '[data-testid="tasks-page"]';

/**
 * Opens the Tasks page (in the category it showed last).
 * @param {import('playwright-core').Page} page
 */
async function openTasksPage(page) {
  await page.click('[data-nav-item="tasks"]');
  await page.waitForSelector(PAGE, { timeout: WAIT_MS });
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string[]} texts
 */
async function addTasks(page, texts) {
  for (const text of texts) {
    await page.fill(`${PAGE} [data-task-create-input]`, text);
    await page.keyboard.press('Enter');
    await eventually(() => rowTexts(page).then((shown) => shown.includes(text)), true, `the row of "${text}"`);
  }
}

/** @param {import('playwright-core').Page} page */
function rowTexts(page) {
  return page.$$eval(`${PAGE} [data-task-id] [data-task-text]`, (texts) => texts.map((t) => (t.textContent ?? '').trim()));
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string} text
 */
function row(page, text) {
  return page
    .locator(`${PAGE} [data-task-id]`)
    .filter({ has: page.locator('[data-task-text]', { hasText: text }) })
    .first();
}

/**
 * @param {import('playwright-core').Page} page
 * @param {'active' | 'done'} category
 */
async function showCategory(page, category) {
  const label = category === 'active' ? 'Active' : 'Done';
  await page.click(`[data-testid="place-frame"] [role="radio"][aria-label^="${label} —"]`);
  await page.waitForSelector(`${PAGE}[data-tasks-category="${category}"]`, { timeout: WAIT_MS });
}

/**
 * "Add a task…" lists the task; a done click is pending first and then done; two quick clicks leave
 * the task as it was.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkAddAndDelayedDone(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openTasksPage(page);
    await addTasks(page, ['Buy milk', 'Call mom']);
    expectEqual(await rowTexts(page), ['Call mom', 'Buy milk'], 'the newest task first');

    await row(page, 'Buy milk').locator('[data-task-done-toggle]').click();
    expectEqual(
      await row(page, 'Buy milk')
        .getAttribute('class')
        .then((c) => c?.includes('taskRowPending')),
      true,
      'pending after the click',
    );
    expectEqual(await rowTexts(page), ['Call mom', 'Buy milk'], 'the pending task stays listed');
    await eventually(() => rowTexts(page), ['Call mom'], 'the done task leaves the active list after the delay');
    await showCategory(page, 'done');
    await eventually(() => rowTexts(page), ['Buy milk'], 'the task in the done category');

    await showCategory(page, 'active');
    await addTasks(page, ['Post card']);
    const toggle = row(page, 'Call mom').locator('[data-task-done-toggle]');
    await toggle.click();
    await toggle.click();
    // A done click given after the two waits as long: once it is written, a commit the two
    // clicks had left running would have been written too.
    await row(page, 'Post card').locator('[data-task-done-toggle]').click();
    await eventually(() => rowTexts(page), ['Call mom'], 'the later done click written');
    expectEqual(await rowTexts(page), ['Call mom'], 'two quick clicks leave the task active');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tasks-done.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * "Clear done" in the done category sends the done tasks to the trash; the trash's tasks facet
 * lists them and restores them to the Tasks page.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkClearDoneThroughTrash(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openTasksPage(page);
    await addTasks(page, ['Pay rent', 'Water plants']);
    await row(page, 'Pay rent').locator('[data-task-done-toggle]').click();
    await eventually(() => rowTexts(page), ['Water plants'], 'the done task leaves the active list');
    await showCategory(page, 'done');
    await eventually(() => rowTexts(page), ['Pay rent'], 'the done category');
    await page.click('[data-testid="tasks-clear-done"]');
    await eventually(() => rowTexts(page), [], 'nothing left in the done category');

    await page.click('[data-nav-item="trash"]');
    const facetRows = () => page.$$eval('[data-trashed-tasks] .taskRow [data-task-text]', (texts) => texts.map((t) => t.textContent));
    await eventually(facetRows, ['Pay rent'], 'the trash’s tasks facet lists the cleared task');
    await page.locator('[data-trashed-tasks] .taskRow').first().hover();
    await page.click('[data-trashed-tasks] .taskRow [data-testid="task-restore"]');
    await eventually(facetRows, [], 'the trash holds no task after restoring');

    await openTasksPage(page);
    await showCategory(page, 'done');
    await eventually(() => rowTexts(page), ['Pay rent'], 'the restored task is done again on the Tasks page');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tasks-clear.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * A rename in place saves the new text; a field emptied and left with Enter keeps the previous
 * text instead of a blank task.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkRenameInPlace(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openTasksPage(page);
    await addTasks(page, ['Draft letter']);
    await row(page, 'Draft letter').hover();
    await row(page, 'Draft letter').locator('[data-testid="task-rename"]').click();
    await page.fill(`${PAGE} [data-task-rename]`, 'Send letter');
    await page.keyboard.press('Enter');
    await eventually(() => rowTexts(page), ['Send letter'], 'the renamed task');
    expectEqual(
      await page.evaluate(() => document.activeElement?.hasAttribute('data-task-create-input')),
      true,
      'Enter moves to the create field',
    );

    await row(page, 'Send letter').hover();
    await row(page, 'Send letter').locator('[data-testid="task-rename"]').click();
    await page.fill(`${PAGE} [data-task-rename]`, '');
    await page.keyboard.press('Enter');
    await page.locator(`${PAGE} [data-task-rename]`).waitFor({ state: 'detached', timeout: WAIT_MS });
    expectEqual(await rowTexts(page), ['Send letter'], 'an emptied rename keeps the previous text');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tasks-rename.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * Three tasks pinned together from a Ctrl selection with the bulk bar; dragging the first pinned
 * task below the last reorders the pinned block; the keyboard cursor with Enter marks a task done.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkPinnedDragAndKeyboard(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openTasksPage(page);
    await addTasks(page, ['Alpha', 'Beta', 'Gamma', 'Loose']);
    for (const text of ['Alpha', 'Beta', 'Gamma']) await row(page, text).click({ modifiers: ['Control'] });
    await page.click('[data-bulk-action="pin"]');
    await eventually(
      () => page.$$eval(`${PAGE} [data-task-section="pinned"] [data-task-text]`, (t) => t.map((el) => (el.textContent ?? '').trim())),
      ['Alpha', 'Beta', 'Gamma'],
      'three pinned tasks in their block',
    );

    const a = await row(page, 'Alpha').boundingBox();
    const b = await row(page, 'Gamma').boundingBox();
    if (a === null || b === null) throw new Error('no rows to drag between');
    await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
    await page.mouse.down();
    await page.mouse.move(a.x + a.width / 2 + 10, a.y + a.height / 2 + 10, { steps: 4 });
    await page.mouse.move(b.x + b.width / 2, b.y + b.height - 4, { steps: 12 });
    await page.mouse.up();
    await eventually(() => rowTexts(page), ['Beta', 'Gamma', 'Alpha', 'Loose'], 'the dragged task at the end of the pinned block');

    await page.focus(`${PAGE} [data-task-list]`);
    for (let i = 0; i < 4; i += 1) await page.keyboard.press('ArrowDown');
    await eventually(
      () => page.$eval(`${PAGE} .taskRowActive [data-task-text]`, (el) => (el.textContent ?? '').trim()).catch(() => null),
      'Loose',
      'the keyboard cursor on the fourth task',
    );
    await page.keyboard.press('Enter');
    await eventually(() => rowTexts(page), ['Beta', 'Gamma', 'Alpha'], 'Enter marks the cursor task done after the delay');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tasks-drag.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * A row builds its action buttons when the pointer comes over it and drops them when it leaves;
 * the room they take is held meanwhile, so the text never moves on hover.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkRowActionsOnHover(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openTasksPage(page);
    await addTasks(page, ['Water plants', 'Draft letter']);
    await page.mouse.move(5, SIZE.height - 5);
    const shape = () =>
      row(page, 'Draft letter').evaluate((el) => ({
        buttons: el.querySelectorAll('[data-task-actions] button').length,
        actions: Math.round(el.querySelector('[data-task-actions]')?.getBoundingClientRect().width ?? -1),
        text: Math.round(el.querySelector('.taskRowMain')?.getBoundingClientRect().width ?? -1),
      }));
    const before = await shape();
    expectEqual(before.buttons, 0, 'no buttons before the pointer comes');
    await row(page, 'Draft letter').hover();
    const hovered = await shape();
    expectEqual(hovered, { ...before, buttons: 3 }, 'pin, rename and attach, in the room held for them');
    await page.screenshot({ path: '/tmp/kelpa-e2e-tasks-row-hover.png' });
    await page.mouse.move(5, SIZE.height - 5);
    await eventually(() => shape(), before, 'the buttons go with the pointer');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tasks-row-hover-failed.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * An empty category is disabled only when it is not the current one: with no tasks "Active" stays
 * enabled and "Done" is disabled; once every task is done and shown, "Active" is the disabled one.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkEmptyCategorySwitch(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await openTasksPage(page);
    const disabled = () =>
      page.$$eval(`[data-testid="place-frame"] [role="radiogroup"] [role="radio"]`, (radios) =>
        radios.map((r) => `${(r.getAttribute('aria-label') ?? '').split(' — ')[0]}:${/** @type {HTMLButtonElement} */ (r).disabled}`),
      );
    await eventually(disabled, ['Active:false', 'Done:true'], 'no tasks');
    await addTasks(page, ['Only one']);
    await row(page, 'Only one').locator('[data-task-done-toggle]').click();
    await eventually(() => rowTexts(page), [], 'the done task leaves the active list');
    await eventually(disabled, ['Active:false', 'Done:false'], 'the current category stays enabled while empty');
    await showCategory(page, 'done');
    await eventually(disabled, ['Active:true', 'Done:false'], 'every task done');
    assertClean();
  } finally {
    await page.close();
  }
}
