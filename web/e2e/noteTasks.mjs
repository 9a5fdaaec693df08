// Browser checks of a note's tasks in the browser development mode: "@" in the note's text creates
// a task shown in the note's tasks view with its progress; done clicks commit after their delay;
// cleared tasks show in the trash's tasks facet and come back from there; the attach picker's
// "Create note" creates the note, moves the task to it and opens it.

import { afterEditorWork, completionReady, eventually, expectEqual, fail, openWorkspace, WAIT_MS, writeNewNote } from './workspace.mjs';

const SIZE = { width: 1400, height: 800 };
const PANEL = '.panelCell[data-panel-visible]';
const SEGMENT = `${PANEL} [data-note-tasks]`;

/** @param {import('playwright-core').Page} page */
async function segmentTexts(page) {
  return page.$$eval(`${SEGMENT} .taskRow [data-task-text]`, (texts) => texts.map((text) => text.textContent));
}

/**
 * The tasks shown done once no click waits (null while one does).
 * @param {import('playwright-core').Page} page
 */
async function writtenDone(page) {
  return page.$$eval(`${SEGMENT} .taskRow`, (rows) =>
    rows.some((r) => r.querySelector('[data-pending]') !== null)
      ? null
      : rows.filter((r) => r.hasAttribute('data-shown-done')).map((r) => r.querySelector('[data-task-text]')?.textContent),
  );
}

/** @param {import('playwright-core').Page} page */
async function progress(page) {
  return page.getAttribute(`${SEGMENT} [data-progress]`, 'data-progress');
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string} text
 */
function row(page, text) {
  return page.locator(`${SEGMENT} .taskRow`).filter({ has: page.locator('[data-task-text]', { hasText: text }) });
}

/**
 * Writes a note whose body mentions "@Call mom", takes the completion's "Create task" and opens
 * the note's tasks view.
 * @param {import('playwright-core').Page} page
 */
async function noteWithMention(page) {
  await writeNewNote(page, 'Family', '@Call mom');
  const option = page.locator('.cm-tooltip-autocomplete li.kelpa-completion-action');
  await option.waitFor({ timeout: WAIT_MS });
  await completionReady(page);
  await page.keyboard.press('Enter');
  await page.click(`${PANEL} [data-segment="tasks"]`);
  await eventually(() => segmentTexts(page), ['Call mom'], 'the mentioned task in the note’s tasks');
}

/**
 * "@Call mom" gives the task in the note's tasks with progress 0; a done click shows it pending,
 * then done, and the progress reaches 100; two quick clicks leave a task as it was.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkMentionAndProgress(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await noteWithMention(page);
    expectEqual(await progress(page), '0', 'progress of an open task');

    // Renamed in place: Enter keeps the text and moves on to the create field.
    await row(page, 'Call mom').hover();
    await row(page, 'Call mom').locator('[data-testid="task-rename"]').click();
    await page.keyboard.press('End');
    await page.keyboard.type(' back');
    await page.keyboard.press('Enter');
    await eventually(() => segmentTexts(page), ['Call mom back'], 'the renamed task');
    await eventually(
      () => page.evaluate(() => document.activeElement?.closest('.taskCreateField') !== null),
      true,
      'Enter moves the focus to the create field',
    );

    await page.fill(`${SEGMENT} .taskCreateField input`, 'Buy flowers');
    await page.keyboard.press('Enter');
    await eventually(async () => (await segmentTexts(page)).sort(), ['Buy flowers', 'Call mom back'], 'both tasks');

    // Two quick clicks: pending, then undone; nothing is written.
    await row(page, 'Buy flowers').locator('[data-task-done-toggle]').click();
    await eventually(() => row(page, 'Buy flowers').locator('[data-pending="done"]').count(), 1, 'pending after one click');
    await row(page, 'Buy flowers').locator('[data-task-done-toggle]').click();
    await eventually(() => row(page, 'Buy flowers').locator('[data-pending]').count(), 0, 'the second click cancels');
    // A click after them commits after them: once it is written alone, the cancelled one wrote nothing.
    await row(page, 'Call mom back').locator('[data-task-done-toggle]').click();
    await eventually(() => writtenDone(page), ['Call mom back'], 'only the later tick written');
    expectEqual(await progress(page), '50', 'progress after a cancelled click and a tick');

    await row(page, 'Buy flowers').locator('[data-task-done-toggle]').click();
    await eventually(() => page.locator(`${SEGMENT} [data-pending]`).count(), 0, 'both ticks written');
    await eventually(() => progress(page), '100', 'progress after ticking both');
    await eventually(
      () => page.$$eval(`${SEGMENT} [data-task-section]`, (headers) => headers.map((h) => h.getAttribute('data-task-section'))),
      ['done'],
      'the done section',
    );
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-note-tasks.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * A done task cleared from the note goes to the trash, where the tasks facet lists it; restoring
 * it there brings it back to the note.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkClearDoneAndRestoreFromTrash(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await noteWithMention(page);
    await row(page, 'Call mom').locator('[data-task-done-toggle]').click();
    await eventually(() => page.locator(`${SEGMENT} [data-pending]`).count(), 0, 'the tick written');
    await page.click(`${SEGMENT} [data-task-section-action="clear-done"]`);
    await eventually(
      () => page.$$eval(`${SEGMENT} [data-task-section]`, (headers) => headers.map((h) => h.getAttribute('data-task-section'))),
      ['trash'],
      'the cleared task in the note’s trash section',
    );

    await page.click('[data-nav-item="trash"]');
    // Coming from the notes with no trashed note, the trash opens on its tasks.
    await eventually(
      () => page.getAttribute('[data-testid="place-frame"] [role="radio"][aria-checked="true"]', 'aria-label'),
      'Tasks — 1',
      'the tasks facet shown',
    );
    const facetRows = () => page.$$eval('[data-trashed-tasks] .taskRow [data-task-text]', (texts) => texts.map((t) => t.textContent));
    await eventually(facetRows, ['Call mom'], 'the trash’s tasks facet');
    await page.locator('[data-trashed-tasks] .taskRow').first().hover();
    await page.click('[data-trashed-tasks] .taskRow [data-testid="task-restore"]');
    await eventually(facetRows, [], 'nothing left in the tasks facet after restoring');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-trash-tasks.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * The row menu's "Attach to another note…" opens the picker with the current note marked; with no
 * matching note, "Create note «…»" creates the note, moves the task to it and opens it.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkAttachPickerCreatesNote(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await noteWithMention(page);
    await row(page, 'Call mom').click({ button: 'right' });
    await page.click('[data-row-menu-item="attachToNote"]', { timeout: WAIT_MS });
    await page.waitForSelector('[data-attach-picker]', { timeout: WAIT_MS });
    const current = page.locator('[data-attach-picker] [data-attach-note-id]', { hasText: 'Family' });
    expectEqual(await current.isDisabled(), true, 'the current note cannot be picked');
    await page.keyboard.type('Phone calls');
    const create = page.locator('[data-attach-picker-create]');
    expectEqual((await create.textContent())?.trim(), 'Create note «Phone calls»', 'the create button');
    await create.click();
    await page
      .waitForFunction((panel) => document.querySelector(`${panel} .cm-line`)?.textContent === 'Phone calls', PANEL, { timeout: WAIT_MS })
      .catch(() => fail('the created note did not open'));
    await page.click(`${PANEL} [data-segment="tasks"]`);
    await eventually(() => segmentTexts(page), ['Call mom'], 'the task in the created note');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-attach-picker.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * Ctrl+click selects tasks of the note; the bulk bar marks them done together and the selection ends.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkNoteTaskSelection(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await noteWithMention(page);
    await page.fill(`${SEGMENT} .taskCreateField input`, 'Buy flowers');
    await page.keyboard.press('Enter');
    await eventually(async () => (await segmentTexts(page)).length, 2, 'two tasks');
    await row(page, 'Call mom').click({ modifiers: ['Control'] });
    await row(page, 'Buy flowers').click({ modifiers: ['Control'] });
    await eventually(() => page.textContent(`${PANEL} [data-selection-count]`), '2', 'two selected');
    await page.click(`${PANEL} [data-bulk-action="archive"]`);
    await eventually(() => page.locator(`${PANEL} [data-selection-bar]`).count(), 0, 'the selection ends after the bulk action');
    await eventually(() => progress(page), '100', 'both done');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-note-task-selection.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * With tasks switched off the Tasks page leaves the sidebar, the note panel has no tasks view and
 * "@" offers no task.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTasksSwitchedOff(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    expectEqual(await page.locator('[data-nav-item="tasks"]').count(), 1, 'the Tasks page in the sidebar while tasks are on');
    await page.evaluate(() => localStorage.setItem('kelpa:tasks-enabled', 'false'));
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset['kelpaBoot'] === 'ready', null, { timeout: WAIT_MS });
    expectEqual(await page.locator('[data-nav-item="tasks"]').count(), 0, 'no Tasks page');
    await writeNewNote(page, 'Errands', '@buy milk');
    await afterEditorWork(page);
    expectEqual(await page.locator('.cm-tooltip-autocomplete li.kelpa-completion-action').count(), 0, 'no task offered for "@"');
    expectEqual(await page.locator(`${PANEL} [data-segment="tasks"]`).count(), 0, 'no tasks view in the panel');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tasks-off.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * In the trash's tasks facet, Ctrl+click selects two trashed tasks; the bulk "Delete forever" asks
 * in a held confirmation and purges both, leaving the trash empty.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTrashedTasksBulkPurge(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await noteWithMention(page);
    await page.fill(`${SEGMENT} .taskCreateField input`, 'Buy flowers');
    await page.keyboard.press('Enter');
    await eventually(async () => (await segmentTexts(page)).length, 2, 'two tasks');
    await row(page, 'Call mom').click({ modifiers: ['Control'] });
    await row(page, 'Buy flowers').click({ modifiers: ['Control'] });
    await page.click(`${PANEL} [data-bulk-action="delete"]`);
    await eventually(
      () => page.$$eval(`${SEGMENT} [data-task-section]`, (headers) => headers.map((h) => h.getAttribute('data-task-section'))),
      ['trash'],
      'both in the note’s trash section',
    );

    await page.click('[data-nav-item="trash"]');
    const facetRows = () =>
      page.$$eval('[data-trashed-tasks] .taskRow [data-task-text]', (texts) => texts.map((t) => t.textContent).sort());
    await eventually(facetRows, ['Buy flowers', 'Call mom'], 'the trash’s tasks facet');
    const trashed = page.locator('[data-trashed-tasks] .taskRow');
    await trashed.nth(0).click({ modifiers: ['Control'] });
    await trashed.nth(1).click({ modifiers: ['Control'] });
    await eventually(() => page.textContent('[data-selection-count]'), '2', 'two selected in the trash');
    await page.click('[data-bulk-action="deleteForever"]');
    await page.click('[data-pending-confirm]', { timeout: WAIT_MS });
    await eventually(() => page.locator('[data-place-status-page]').count(), 1, 'the empty trash');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-trash-bulk.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}
