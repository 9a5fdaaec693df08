// Browser checks of the filter panel and the saved filters in the browser development mode, as a
// user types and clicks: the hash-tag mode of the search field, saving the chips as a filter (a
// name taken in another letter case is refused), a pinned filter from the sidebar with its changed
// dot and Save, and the panel in both languages and the three themes.

import { completionReady, eventually, expectEqual, openWorkspace, WAIT_MS, writeNewNote } from './workspace.mjs';

const SIZE = { width: 1280, height: 800 };
const ITEM = '[data-note-card], [data-note-row]';

/** @param {import('playwright-core').Page} page */
async function listedTitles(page) {
  return page.$$eval(ITEM, (items) =>
    items
      .map((item) => (item.querySelector('[data-testid="note-row-title"], [data-testid="note-card-title"]')?.textContent ?? '').trim())
      .sort(),
  );
}

/**
 * Writes a note whose body tags it through the editor's completion ("Create tag «…»" or the existing tag).
 * @param {import('playwright-core').Page} page
 * @param {string} title
 * @param {string} tag
 */
async function writeTaggedNote(page, title, tag) {
  await writeNewNote(page, title, `about #${tag}`);
  const option = page.locator('.cm-tooltip-autocomplete li').first();
  await option.waitFor({ timeout: WAIT_MS });
  await completionReady(page);
  await page.keyboard.press('Enter');
  await eventually(
    () => page.$$eval('.panelCell[data-panel-visible] .editorMetaTagChips .metaTagChip', (chips) => chips.map((c) => c.textContent)),
    [tag],
    `the tags of ${title}`,
  );
  await page.keyboard.press('Escape');
}

/** @param {import('playwright-core').Page} page */
async function search(page) {
  return page.locator('[data-testid="place-frame"] [data-testid="search-field"]');
}

/** @param {import('playwright-core').Page} page */
async function openPanel(page) {
  if ((await page.locator('[data-testid="filter-panel"][data-open]').count()) === 0)
    await page.click('[data-testid="filter-panel-toggle"]');
  await page.locator('[data-testid="filter-panel"][data-open]').waitFor({ timeout: WAIT_MS });
}

/** @param {import('playwright-core').Page} page */
async function pressedTagChips(page) {
  return page.$$eval('[data-filter-row="tags"] [data-tag-chip][aria-pressed="true"]', (chips) =>
    chips.map((c) => c.getAttribute('data-tag-chip')),
  );
}

/**
 * "#wo" at the end of the search opens the panel with the tags holding "wo"; Enter applies the
 * first, cuts the word from the query and the list narrows to the tagged note.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkHashTagSearch(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await writeTaggedNote(page, 'Quarterly report', 'work');
    await writeNewNote(page, 'Shopping', 'milk and bread');
    await page.keyboard.press('Escape');
    await eventually(() => listedTitles(page), ['Quarterly report', 'Shopping'], 'both notes listed');
    const field = await search(page);
    await field.click();
    await page.keyboard.type('report #wo');
    await page.locator('[data-hash-tag-row] [data-tag-chip="work"]').waitFor({ timeout: WAIT_MS });
    expectEqual(await page.locator('[data-hash-tag-row] .filterRowLabel').textContent(), 'Tags by «#»', 'the row of the hash-tag mode');
    await page.screenshot({ path: '/tmp/kelpa-e2e-filters-hash.png' });
    await page.keyboard.press('Enter');
    await eventually(() => field.inputValue(), 'report', 'the query without the hash word');
    await eventually(() => page.locator('[data-testid="filter-panel"][data-open]').count(), 0, 'the panel closed');
    await eventually(() => page.evaluate(() => document.activeElement?.getAttribute('data-testid')), 'search-field', 'focus in the field');
    await field.fill('');
    await eventually(() => listedTitles(page), ['Quarterly report'], 'the list narrowed to the tag');
    await openPanel(page);
    await eventually(() => pressedTagChips(page), ['work'], 'the tag chip selected');
    await eventually(
      () => page.$$eval('[data-filter-row="recent"] [data-tag-chip]', (chips) => chips.map((c) => c.getAttribute('data-tag-chip'))),
      ['work'],
      'the tag among the recent ones',
    );

    // The keyboard walks the categories while the field keeps the caret: options, then the scope.
    await field.focus();
    // The panel is open: the first ArrowDown enters the first category.
    await page.keyboard.press('ArrowDown');
    expectEqual(await page.locator('[data-query-option="exactMatch"][data-focused]').count(), 1, 'exact match focused');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Space');
    await eventually(() => page.locator('[data-include-archive]').getAttribute('aria-pressed'), 'true', 'include archive by Space');
    expectEqual(await field.inputValue(), '', 'Space typed nothing into the field');
    await page.keyboard.press('Enter');
    await eventually(() => page.locator('[data-testid="filter-panel"][data-open]').count(), 0, 'Enter closed the panel');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-filters-hash-fail.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * Saves the chips as a filter through the name dialog.
 * @param {import('playwright-core').Page} page
 * @param {string} name
 */
async function saveAs(page, name) {
  await openPanel(page);
  await page.click('[data-filter-save-as]');
  const input = page.locator('[data-save-filter-name]');
  await input.waitFor({ timeout: WAIT_MS });
  await input.fill(name);
}

/**
 * With the archive included the top bar offers "All notes — N"; activating it opens the panel with
 * the keyboard on the include-archive chip and the caret in the search field, so Space turns the
 * option off again and the toggle goes away.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkScopeAllOpensOnIncludeArchive(context, origin) {
  // Wide enough that the top bar keeps its texts beside an open editor panel.
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1900, height: 800 });
  try {
    await writeNewNote(page, 'Ledger', 'numbers');
    await page.keyboard.press('Escape');
    await eventually(() => listedTitles(page), ['Ledger'], 'the note listed');
    const chip = page.locator('[data-testid="filter-panel"] [data-include-archive]');
    await openPanel(page);
    await chip.click();
    await eventually(() => chip.getAttribute('aria-pressed'), 'true', 'include archive after its click');
    await page.click('[data-testid="filter-panel-toggle"]');
    await eventually(() => page.locator('[data-testid="filter-panel"][data-open]').count(), 0, 'the panel closed');

    const toggle = page.locator('[data-testid="top-bar"] [data-scope-all]');
    await eventually(() => toggle.textContent(), 'All notes — 1', 'the scope-all toggle');
    await toggle.click();
    await page.locator('[data-testid="filter-panel"][data-open]').waitFor({ timeout: WAIT_MS });
    const focusState = () =>
      page.evaluate(() => ({
        focusedChips: [...document.querySelectorAll('[data-testid="filter-panel"] [data-focused]')].map((el) =>
          el.hasAttribute('data-include-archive') ? 'include archive' : (el.textContent ?? ''),
        ),
        caretInSearch: document.activeElement?.getAttribute('data-testid') === 'search-field',
      }));
    await eventually(focusState, { focusedChips: ['include archive'], caretInSearch: true }, 'the keyboard after the scope-all toggle');
    await page.screenshot({ path: '/tmp/kelpa-e2e-scope-all.png' });
    // The keys of the panel act on that chip.
    await page.keyboard.press(' ');
    await eventually(() => chip.getAttribute('aria-pressed'), 'false', 'include archive after Space');
    await eventually(() => toggle.count(), 0, 'the scope-all toggle once the archive is left out');
    expectEqual(await page.locator('[data-testid="filter-panel"][data-open]').count(), 1, 'the panel stays open');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Save as refuses a name another filter has in another letter case; a fresh name attaches the
 * place to the new filter. Pinned from the filters page, the filter shows in the sidebar; applied
 * from there, a chip change shows the changed dot and Save clears it.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSaveAsAndPinnedFilter(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await writeTaggedNote(page, 'Quarterly report', 'work');
    await writeNewNote(page, 'Shopping', 'milk and bread');
    await page.keyboard.press('Escape');
    await eventually(() => listedTitles(page), ['Quarterly report', 'Shopping'], 'both notes listed');

    await openPanel(page);
    await page.click('[data-filter-row="tags"] [data-tag-chip="work"]');
    await eventually(() => listedTitles(page), ['Quarterly report'], 'narrowed by the tag chip');
    await saveAs(page, 'Work notes');
    await page.click('[data-save-filter-confirm]');
    await page.locator('[data-save-filter-name]').waitFor({ state: 'detached', timeout: WAIT_MS });
    await eventually(() => page.locator('[data-filter-name-pill]').textContent(), 'Work notes', 'the attached filter');

    // Another filter with the same name in other letters is refused.
    await page.click('[data-filter-row="status"] [data-include-archive]');
    await saveAs(page, 'WORK NOTES');
    await eventually(
      () => page.locator('[data-save-filter-dialog] .mantine-TextInput-error').textContent(),
      'A filter with this name already exists',
      'the duplicate error',
    );
    expectEqual(await page.locator('[data-save-filter-confirm]').isDisabled(), true, 'confirm disabled for a duplicate');
    await page.keyboard.press('Enter');
    expectEqual(await page.locator('[data-save-filter-name]').count(), 1, 'Enter does not confirm a duplicate');
    await page.screenshot({ path: '/tmp/kelpa-e2e-filters-duplicate.png' });
    await page.keyboard.press('Escape');
    await page.locator('[data-save-filter-name]').waitFor({ state: 'detached', timeout: WAIT_MS });

    // Pin it on the filters page, then apply it from the sidebar.
    await page.click('[data-sidebar-section="filters"] [data-section-all]');
    await page.locator('[data-manage-row="Work notes"]').waitFor({ timeout: WAIT_MS });
    await page.click('[data-testid="filters-edit-mode"]');
    await page.click('[data-manage-row="Work notes"] [data-testid="saved-filter-pin"]');
    await page.click('[data-testid="filters-edit-mode"]');
    await page.click('[data-testid="sidebar-back"]');
    const entry = page.locator('[data-saved-filter-entry="Work notes"]');
    await entry.waitFor({ timeout: WAIT_MS });
    await openPanel(page);
    await page.click('[data-filter-reset]');
    await eventually(() => listedTitles(page), ['Quarterly report', 'Shopping'], 'all notes after leaving the filter');
    await eventually(() => entry.getAttribute('aria-pressed'), 'false', 'the sidebar entry no longer active');
    await page.click('[data-testid="filter-panel-toggle"]');
    await entry.click();
    await eventually(() => entry.getAttribute('aria-pressed'), 'true', 'the sidebar entry active');
    await eventually(() => listedTitles(page), ['Quarterly report'], 'the filter applied');

    await openPanel(page);
    expectEqual(await page.locator('[data-filter-changed-dot]').count(), 0, 'no changed dot right after applying');
    // No note has a colour: the colour chips are disabled by their zero counts.
    expectEqual(
      await page.locator('[data-filter-row="color"] [data-color-chip="sky"]').getAttribute('aria-disabled'),
      'true',
      'a colour with no notes',
    );
    await page.click('[data-filter-row="status"] [data-include-archive]');
    await page.locator('[data-filter-changed-dot]').waitFor({ timeout: WAIT_MS });
    await page.screenshot({ path: '/tmp/kelpa-e2e-filters-changed.png' });
    await page.click('[data-filter-save]');
    await page.locator('[data-filter-changed-dot]').waitFor({ state: 'detached', timeout: WAIT_MS });
    expectEqual(await page.locator('[data-filter-save]').count(), 0, 'Save gone after saving');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-filters-saved-fail.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * Edits the conditions of the filter the place shows from the filters page: the place takes the
 * saved conditions at once, with no changed dot.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCompositionEditor(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE);
  try {
    await writeTaggedNote(page, 'Quarterly report', 'work');
    await writeNewNote(page, 'Shopping', 'milk and bread');
    await page.keyboard.press('Escape');
    await openPanel(page);
    await page.click('[data-filter-row="tags"] [data-tag-chip="work"]');
    await saveAs(page, 'Work notes');
    await page.click('[data-save-filter-confirm]');
    await page.locator('[data-filter-name-pill]').waitFor({ timeout: WAIT_MS });
    await page.click('[data-testid="filter-panel-toggle"]');
    await eventually(() => listedTitles(page), ['Quarterly report'], 'the filter applied');

    await page.click('[data-sidebar-section="filters"] [data-section-all]');
    await page.click('[data-testid="filters-edit-mode"]');
    await page.click('[data-manage-row="Work notes"] [data-testid="saved-filter-edit-composition"]');
    const editor = page.locator('[data-composition-editor]');
    await editor.waitFor({ timeout: WAIT_MS });
    expectEqual(await editor.locator('[data-composition-save]').isDisabled(), true, 'nothing to save before a change');
    await editor.locator('[data-filter-row="tags"] [data-tag-chip="work"]').click();
    await editor.locator('[data-composition-query] input, input[data-composition-query]').first().fill('milk');
    await editor.locator('[data-composition-save]').click();
    await editor.waitFor({ state: 'detached', timeout: WAIT_MS });
    await eventually(
      () => page.locator('[data-testid="place-frame"] [data-testid="search-field"]').inputValue(),
      'milk',
      'the query in the place',
    );
    await eventually(() => listedTitles(page), ['Shopping'], 'the edited filter listed');
    await openPanel(page);
    expectEqual(await page.locator('[data-filter-changed-dot]').count(), 0, 'no changed dot after saving the conditions');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-filters-composition-fail.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}
