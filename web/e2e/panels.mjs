// Browser checks of the panels in the browser development mode: Ctrl+\ opens an empty panel,
// Alt+Left goes back in the panel's history, the mount limit keeps only so many editors alive,
// Ctrl+F opens the panel's find rather than the list's search, and the text menu of a field copies
// and pastes.

import { eventually, expectEqual, fail, openWorkspace, WAIT_MS, writeNewNote } from './workspace.mjs';

/**
 * Opens the workspace with settings stored before the page boots.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 * @param {Record<string, string>} settings
 */
async function workspaceWith(context, origin, settings) {
  const opened = await openWorkspace(context, origin, { width: 1400, height: 800 });
  if (Object.keys(settings).length === 0) return opened;
  await opened.page.evaluate((entries) => {
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, settings);
  await opened.page.reload({ waitUntil: 'load' });
  await opened.page.waitForSelector('[data-testid="app-shell"]', { timeout: WAIT_MS });
  return opened;
}

/**
 * The visible panel cells: an empty panel as "empty", else the first line of its note.
 * @param {import('playwright-core').Page} page
 */
function shownPanels(page) {
  return page.$$eval('.zoneGrid > .panelCell[data-panel-visible]', (cells) =>
    cells
      .sort((a, b) => a.getBoundingClientRect().left - b.getBoundingClientRect().left)
      .map((cell) => (cell.querySelector('[data-empty-panel]') !== null ? 'empty' : (cell.querySelector('.cm-line')?.textContent ?? '?'))),
  );
}

/**
 * Ctrl+\ in an editor opens an empty panel after it; Alt+Left in the editor goes back to the
 * note shown before.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSplitAndBack(context, origin) {
  const { page, assertClean } = await workspaceWith(context, origin, {});
  try {
    await writeNewNote(page, 'First', 'one');
    await page.waitForSelector('[data-note-row]:has-text("First")', { timeout: WAIT_MS });
    await writeNewNote(page, 'Second', 'two');
    await page.waitForSelector('[data-note-row]:has-text("Second")', { timeout: WAIT_MS });
    await eventually(() => shownPanels(page), ['Second'], 'the panel after two new notes');

    // The caret is in the editor: Alt+Left is the panel's back, not a caret move.
    await page.keyboard.press('Alt+ArrowLeft');
    await eventually(() => shownPanels(page), ['First'], 'the panel after Alt+Left');
    await page.keyboard.press('Alt+ArrowRight');
    await eventually(() => shownPanels(page), ['Second'], 'the panel after Alt+Right');

    await page.click('.zoneGrid .cm-content');
    await page.keyboard.press('Control+Backslash');
    await eventually(() => shownPanels(page), ['Second', 'empty'], 'the panels after Ctrl+\\');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * With tabs on and a limit of four, five notes opened as tabs leave four editors mounted: the
 * tab used least recently holds a placeholder, and showing it again mounts it and evicts the next.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkMountLimit(context, origin) {
  const { page, assertClean } = await workspaceWith(context, origin, {
    'kelpa:tabs-enabled': 'true',
    'kelpa:max-mounted-editors': '4',
  });
  try {
    const titles = ['N1', 'N2', 'N3', 'N4', 'N5'];
    for (const title of titles) {
      await writeNewNote(page, title, `body of ${title}`);
      await page.waitForSelector(`[data-note-row]:has-text("${title}")`, { timeout: WAIT_MS });
    }
    const mounted = () =>
      page.$$eval('.zoneGrid > .panelCell', (cells) =>
        cells.map((cell) =>
          cell.querySelector('[data-editor-panel]') !== null ? 'editor' : cell.querySelector('.evictedPanel') ? 'evicted' : '?',
        ),
      );
    await eventually(() => page.$$eval('.tabStripCell .tabPill', (pills) => pills.length), 5, 'pills');
    await eventually(mounted, ['evicted', 'editor', 'editor', 'editor', 'editor'], 'mounted panels after five tabs');

    // Showing the evicted tab mounts it again; the next least recently used tab goes instead.
    await page.click('.tabStripCell .tabPill:first-child');
    await eventually(mounted, ['editor', 'evicted', 'editor', 'editor', 'editor'], 'mounted panels after showing the first tab');
    await eventually(() => shownPanels(page), ['N1'], 'the shown panel');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Ctrl+F in the shown note's editor opens its find panel and leaves the list's search field alone;
 * with no panel shown and the focus in the list it focuses the search field.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkFindGoesToThePanel(context, origin) {
  const { page, assertClean } = await workspaceWith(context, origin, {});
  try {
    const searchFocused = () => page.evaluate(() => document.activeElement?.matches('input[type="search"]') ?? false);
    // The focus on a button of the list's top bar.
    await page.focus('[data-testid="place-frame"] button');
    await page.keyboard.press('Control+f');
    await eventually(searchFocused, true, 'the search field focused without a panel');

    // The caret in the shown note's editor.
    await writeNewNote(page, 'Findable', 'needle');
    await page.keyboard.press('Control+f');
    await page.waitForSelector('.cm-search', { timeout: WAIT_MS }).catch(() => fail('the find panel did not open'));
    expectEqual(await searchFocused(), false, 'the search field focused with a panel shown');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The text menu of the search field: Copy puts the selection on the clipboard, Paste puts it
 * back, Cut is offered only with a selection.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkInputMenuCopyPaste(context, origin) {
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin });
  const { page, assertClean } = await workspaceWith(context, origin, {});
  try {
    const field = page.locator('input[type="search"]');
    const item = (/** @type {string} */ name) => page.locator(`[data-input-context-menu] [data-input-menu-item="${name}"]`);
    await field.fill('kelp forest');
    await field.click({ button: 'right' });
    await page.waitForSelector('[data-input-context-menu]', { timeout: WAIT_MS });
    expectEqual(
      await Promise.all(['cut', 'copy', 'paste', 'selectAll'].map((name) => item(name).isDisabled())),
      [true, true, false, false],
      'entries without a selection (cut, copy, paste, select all disabled)',
    );
    await item('selectAll').click();
    await field.click({ button: 'right' });
    await item('copy').click();
    await eventually(() => page.evaluate(() => navigator.clipboard.readText()), 'kelp forest', 'the clipboard after Copy');

    await field.fill('');
    await field.click({ button: 'right' });
    await item('paste').click();
    await eventually(() => field.inputValue(), 'kelp forest', 'the field after Paste');
    // The pasted text is an ordinary edit: the list searches for it.
    await eventually(() => page.$$eval('[data-note-row]', (rows) => rows.length), 0, 'rows for the pasted query');
    assertClean();
  } finally {
    await page.close();
  }
}
