// Browser checks of tags and colours (development mode): a tag made from the "#" completion shows
// in the meta row and on the tags page, pinned it stands in the sidebar and narrows the list; a
// rename into another tag's name asks to merge; deleting a used tag tells where it is used and
// offers its notes; a colour named by the user shows under that name in the sidebar and the chips.

import { completionReady, eventually, expectEqual, fail, openWorkspace, WAIT_MS, waitForTitles, writeNewNote } from './workspace.mjs';

const PANEL = '.panelCell[data-panel-visible]';

/**
 * Types "#name" in the open note and creates the tag through the completion's create option.
 * @param {import('playwright-core').Page} page
 * @param {string} name
 */
async function createTagFromCompletion(page, name) {
  const option = page.locator('.cm-tooltip-autocomplete li.kelpa-completion-action');
  await option.waitFor({ timeout: WAIT_MS });
  // The completion follows the typing: its option names the whole word once the last key is in.
  await eventually(async () => (await option.textContent())?.replace('+', '').trim(), `Create tag «${name}»`, 'the create-tag option');
  // The list takes no accept key in its first moments.
  await completionReady(page);
  await page.keyboard.press('Enter');
  await eventually(
    () => page.$$eval(`${PANEL} .editorMetaTagChips .metaTagChip`, (chips) => chips.map((c) => c.textContent)),
    [name],
    'the note tags',
  );
}

/** @param {import('playwright-core').Page} page */
async function managedTagNames(page) {
  return page.$$eval('[data-tags-management] [data-manage-row]', (rows) => rows.map((r) => r.getAttribute('data-manage-row')));
}

/**
 * @param {import('playwright-core').Page} page
 * @param {'tags' | 'colors'} section
 */
async function openManagement(page, section) {
  await page.click(`[data-sidebar-section="${section}"] [data-section-all]`);
  await page.locator(`[data-${section}-management]`).waitFor({ timeout: WAIT_MS });
}

/**
 * "#work" from the completion shows in the meta row and on the tags page; pinned, it stands in the
 * sidebar, and choosing it narrows the list to its notes and highlights the entry.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTagPinnedInSidebar(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Work note', 'plan #work');
    await createTagFromCompletion(page, 'work');
    await writeNewNote(page, 'Other note', 'nothing tagged');
    await waitForTitles(page, ['Other note', 'Work note']);
    expectEqual(await page.locator('[data-sidebar-section="tags"] .sidebarSectionHint').textContent(), 'No pinned tags.', 'the empty hint');

    await openManagement(page, 'tags');
    await eventually(() => managedTagNames(page), ['work'], 'the tags page');
    await page.click('[data-testid="tags-edit-mode"]');
    await page.locator('[data-manage-row="work"]').getByRole('button', { name: 'Pin', exact: true }).click();
    await page.locator('[data-manage-row="work"]').getByRole('button', { name: 'Unpin', exact: true }).waitFor({ timeout: WAIT_MS });
    await page.click('[data-testid="sidebar-back"]');

    const entry = page.locator('[data-sidebar-tag="work"]');
    await entry.waitFor({ timeout: WAIT_MS });
    expectEqual(await entry.getAttribute('data-active'), null, 'the entry before it is chosen');
    await entry.click();
    await waitForTitles(page, ['Work note']);
    await eventually(() => entry.getAttribute('data-active'), 'true', 'the chosen entry is highlighted');
    expectEqual(await page.locator('[data-nav-item="notes"]').getAttribute('data-active'), null, 'the Notes item while a tag narrows');

    // A second pinned tag, moved before the first by keyboard dragging on the tags page.
    await openManagement(page, 'tags');
    const field = page.locator('[data-tag-create-input]');
    for (const name of ['home', 'idea']) {
      await field.fill(name);
      await field.press('Enter');
    }
    await eventually(() => managedTagNames(page), ['work', 'home', 'idea'], 'the tags after creating two');
    await page.click('[data-testid="tags-edit-mode"]');
    await page.locator('[data-manage-row="home"]').getByRole('button', { name: 'Pin', exact: true }).click();
    await eventually(() => managedTagNames(page), ['work', 'home', 'idea'], 'the pinned order');
    await page.focus('[data-manage-row="home"] [data-drag-handle]');
    await page.keyboard.press('Space');
    await page.waitForSelector('[data-manage-row="home"][data-dragging]', { timeout: WAIT_MS });
    // The keyboard drag listens for its arrows from a task it queues as it starts (a key before that
    // is lost): wait for a task queued after it.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    await page.keyboard.press('ArrowUp');
    // The bar marks where the row would land.
    await page.waitForSelector('[data-manage-row]:not([data-manage-row="home"])[data-drop]', { timeout: WAIT_MS });
    await page.keyboard.press('Space');
    await eventually(() => managedTagNames(page), ['home', 'work', 'idea'], 'the pinned order after the drag');

    // With a search text nothing drags and the menu has no moves.
    const menuKeys = async (/** @type {string} */ row) => {
      await page.click(`[data-manage-row="${row}"] [data-tag-name]`, { button: 'right' });
      const items = page.locator('[data-row-context-menu] [data-row-menu-item]');
      await items.first().waitFor({ timeout: WAIT_MS });
      const keys = await items.evaluateAll((els) =>
        els.map((e) => `${e.getAttribute('data-row-menu-item')}${e.hasAttribute('data-disabled') ? '(off)' : ''}`),
      );
      await page.keyboard.press('Escape');
      await page.locator('[data-row-context-menu]').waitFor({ state: 'detached', timeout: WAIT_MS });
      return keys;
    };
    expectEqual(await menuKeys('home'), ['unpin', 'move-up(off)', 'move-down', 'rename', 'delete'], 'the menu of the first pinned tag');
    await field.fill('o');
    await eventually(() => page.locator('[data-tags-management] [data-drag-handle]').count(), 0, 'drag handles while searching');
    expectEqual(await menuKeys('home'), ['unpin', 'rename', 'delete'], 'the menu while searching');
    await field.fill('');

    // A tag opened from the page while not pinned stands in the sidebar as an extra, active entry.
    await page.click('[data-testid="tags-edit-mode"]');
    await page.click('[data-manage-row="idea"] [data-tag-name]');
    await page.click('[data-testid="sidebar-back"]');
    await eventually(
      () =>
        page.$$eval('[data-sidebar-tag]', (els) =>
          els.map((e) => `${e.getAttribute('data-sidebar-tag')}${e.hasAttribute('data-active') ? '*' : ''}`),
        ),
      ['home', 'work', 'idea*'],
      'the sidebar with the extra tag',
    );
    await waitForTitles(page, []);

    // Choosing a pinned tag while a query is typed replaces it.
    await page.fill('[data-testid="search-field"]', 'nothing');
    await page.click('[data-sidebar-tag="work"]');
    await waitForTitles(page, ['Work note']);
    expectEqual(await page.inputValue('[data-testid="search-field"]'), '', 'the query after choosing a tag');
    await eventually(
      () =>
        page.$$eval('[data-sidebar-tag]', (els) =>
          els.map((e) => `${e.getAttribute('data-sidebar-tag')}${e.hasAttribute('data-active') ? '*' : ''}`),
        ),
      ['home', 'work*'],
      'the sidebar after choosing a pinned tag',
    );
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tags-sidebar.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * A rename into another tag's name in another letter case asks to merge, and merging leaves one
 * tag; deleting a used tag tells where it is used, and "Show notes" lists them.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTagMergeAndDelete(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Trip', 'pack #travel');
    await createTagFromCompletion(page, 'travel');
    await writeNewNote(page, 'Stay home', 'nothing tagged');
    await waitForTitles(page, ['Stay home', 'Trip']);

    await openManagement(page, 'tags');
    const field = page.locator('[data-tag-create-input]');
    await field.fill('TRAVEL');
    // The name exists in another case: nothing to create, no hint.
    if (!(await page.locator('[data-testid="tags-create"]').isDisabled())) fail('create is enabled for an existing name');
    expectEqual(await page.locator('.manageHint').count(), 0, 'hints for an existing name');
    await field.fill('holiday');
    await expectText(page.locator('.manageHint'), 'Enter — create «holiday»', 'the create hint');
    await field.press('Enter');
    await eventually(() => managedTagNames(page), ['holiday', 'travel'], 'the tags after creating one');
    expectEqual(await field.inputValue(), '', 'the field after creating');

    await page.click('[data-testid="tags-edit-mode"]');
    await page.click('[data-manage-row="holiday"] [data-tag-name]');
    const rename = page.getByRole('textbox', { name: 'Tag name' });
    await rename.fill('Travel');
    await rename.press('Enter');
    const merge = page.locator('[data-merge-tags-modal]').getByRole('dialog');
    await merge.waitFor({ timeout: WAIT_MS });
    await expectText(merge.locator('.mantine-Modal-body p'), 'Tag «travel» already exists. Merge?', 'the merge question');
    await merge.getByRole('button', { name: 'Merge' }).click();
    await eventually(() => managedTagNames(page), ['travel'], 'the tags after the merge');

    await page.locator('[data-manage-row="travel"]').getByRole('button', { name: 'Delete', exact: true }).click();
    const question = page.locator('[data-delete-tag-modal]').getByRole('dialog');
    await question.waitFor({ timeout: WAIT_MS });
    await expectText(
      question.locator('[data-delete-tag-body]'),
      'Tag «travel» will be removed: notes — 1. This action cannot be undone.',
      'the delete question',
    );
    expectEqual(await question.getByRole('button').allTextContents(), ['Cancel', 'Show notes', 'Delete'], 'the delete question buttons');
    await question.getByRole('button', { name: 'Show notes' }).click();
    await waitForTitles(page, ['Trip']);
    await eventually(() => page.locator('[data-delete-tag-modal] [role="dialog"]').count(), 0, 'the question after Show notes');
    await eventually(() => managedTagNames(page), ['travel'], 'the tag after Show notes');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-tags-merge.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').Locator} locator
 * @param {string} expected
 * @param {string} what
 */
async function expectText(locator, expected, what) {
  await eventually(async () => ((await locator.count()) === 0 ? null : (await locator.first().textContent())?.trim()), expected, what);
}

/**
 * The colour sky named "Ocean" and pinned: the sidebar entry and the colour chip of the filter
 * panel carry the new name; the colours page lists it under the pinned ones.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkColourNamedOcean(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await openManagement(page, 'colors');
    await page.click('[data-testid="colors-edit-mode"]');
    await page.locator('[data-manage-row="sky"]').getByRole('button', { name: 'Pin', exact: true }).click();
    await page.click('[data-manage-row="sky"] [data-color-name]');
    const rename = page.getByRole('textbox', { name: 'Color name' });
    expectEqual(await rename.inputValue(), 'Sky', 'the name field starts with the built-in name');
    await rename.fill('Ocean');
    await rename.press('Enter');
    await expectText(page.locator('[data-manage-row="sky"] .manageRowText'), 'Ocean', 'the renamed row');
    await page.click('[data-testid="sidebar-back"]');

    const entry = page.locator('[data-sidebar-color="sky"]');
    await entry.waitFor({ timeout: WAIT_MS });
    expectEqual(await entry.getAttribute('aria-label'), 'Ocean', 'the sidebar entry');
    await entry.click();
    await eventually(() => entry.getAttribute('data-active'), 'true', 'the chosen colour is highlighted');
    await page.getByRole('button', { name: 'Show filters' }).click();
    await eventually(
      () => page.locator('[data-color-chip="sky"]').first().getAttribute('aria-label'),
      'Ocean',
      'the colour chip of the filter panel',
    );
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-colours.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}
