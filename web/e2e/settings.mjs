// Browser checks of the settings and profile pages in the browser development mode: the search,
// pinning an item for the profile page, switching the language at once, and the shortcut recorder.

import { boxAtRest, eventually, expectEqual, fail, openWorkspace, WAIT_MS } from './workspace.mjs';

/**
 * Opens the profile page from the sidebar header, then, unless `profileOnly`, the settings page.
 * @param {import('playwright-core').Page} page
 */
async function openSettings(page, profileOnly = false) {
  await page.click('.sidebarProfile');
  await page.waitForSelector('[data-testid="profile-page"]', { timeout: WAIT_MS });
  if (profileOnly) return;
  await page.click('[data-testid="profile-open-settings"]');
  await page.waitForSelector('[data-testid="settings-page"]', { timeout: WAIT_MS });
}

/**
 * The sections shown and their item ids, in order.
 * @param {import('playwright-core').Page} page
 */
function shownSettings(page) {
  return page.$$eval('[data-settings-section]', (blocks) =>
    blocks.map((block) => [
      block.getAttribute('data-settings-section'),
      [...block.querySelectorAll('[data-settings-item]')].map((row) => row.getAttribute('data-settings-item')),
    ]),
  );
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSettingsSearch(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1100, height: 720 });
  try {
    await openSettings(page);
    const search = page.getByRole('textbox', { name: 'Search settings' });
    await search.fill('memory');
    await eventually(() => shownSettings(page), [['windows', ['max-mounted-editors']]], 'sections for "memory"');
    await search.fill('tabs');
    await eventually(
      () => shownSettings(page),
      [['windows', ['tabs-enabled', 'max-mounted-editors', 'windows-enabled', 'max-satellite-windows', 'batch-open-warning']]],
      'sections for "tabs"',
    );
    await search.fill('no such setting');
    await page.getByText('Nothing found.').waitFor({ timeout: WAIT_MS });
    // The clear button empties the field and every section comes back.
    await page.click('.settingsSearch button');
    expectEqual(await search.inputValue(), '', 'the search after clearing');
    const sections = (await shownSettings(page)).map(([id]) => id);
    expectEqual(
      sections,
      ['profile', 'language', 'week-start', 'theme', 'editor', 'tasks', 'drawings', 'list', 'system', 'windows', 'backup'],
      'every section',
    );
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkPinShowsOnProfile(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1100, height: 720 });
  try {
    await openSettings(page, true);
    // At first only the theme section is pinned.
    expectEqual(
      await page.$$eval('[data-profile-entry]', (els) => els.map((e) => e.getAttribute('data-profile-entry'))),
      ['theme'],
      'the first profile',
    );
    await page.click('[data-testid="profile-open-settings"]');
    await page.waitForSelector('[data-testid="settings-page"]');
    await page.click('[data-testid="settings-edit-mode"]');
    // In edit mode the controls are off and only pinning works.
    expectEqual(await page.isDisabled('[data-settings-item="tasks-enabled"] input[type="checkbox"]'), true, 'a switch in edit mode');
    await page.click('[data-settings-item="tabs-enabled"] [aria-label="Pin setting"]');
    await page.click('[data-settings-section="windows"] [aria-label="Unpin setting"]');
    await page.click('[data-settings-item="max-mounted-editors"] [aria-label="Pin setting"]');
    // The second item of the section replaces the first, at the end of the list.
    expectEqual(
      await page.evaluate(() => localStorage.getItem('kelpa:pinned-settings')),
      JSON.stringify([{ sectionId: 'theme' }, { sectionId: 'windows', itemId: 'max-mounted-editors' }]),
      'the stored pins',
    );
    // The context menu pins a section outside edit mode too.
    await page.click('[data-testid="settings-edit-mode"]');
    // Bring the section into view first: a scroll that is still running closes an open menu.
    await page.locator('[data-settings-section="language"] .settingsBlockTitle').scrollIntoViewIfNeeded();
    await boxAtRest(page, '[data-settings-section="language"] .settingsBlockTitle');
    await page.click('[data-settings-section="language"] .settingsBlockTitle', { button: 'right' });
    await page.click('[data-settings-menu-item="pin"]');
    await page.click('[data-testid="sidebar-back"]');
    await openSettings(page, true);
    expectEqual(
      await page.$$eval('[data-profile-entry]', (els) => els.map((e) => e.getAttribute('data-profile-entry'))),
      ['theme', 'windows/max-mounted-editors', 'language'],
      'the profile entries',
    );
    // A pinned item works on the profile page as on the settings page.
    const input = page.locator('[data-profile-entry="windows/max-mounted-editors"] input');
    const stored = () => page.evaluate(() => localStorage.getItem('kelpa:max-mounted-editors'));
    await input.fill('7');
    await eventually(stored, '7', 'the stored number');
    // Typed digit by digit: "1" alone is below the minimum 4, "12" is fine.
    await input.fill('');
    await input.pressSequentially('12');
    await eventually(stored, '12', 'a number typed digit by digit');
    // Beyond the maximum: nothing is written until the field is left, then the maximum.
    await input.fill('99');
    expectEqual(await stored(), '12', 'the stored number while 99 is typed');
    await input.blur();
    await eventually(stored, '50', 'the number clamped on leaving the field');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkLanguageSwitchAppliesAtOnce(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1100, height: 720 });
  try {
    await page.evaluate(() => localStorage.setItem('kelpa:language', 'ru'));
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset['kelpaBoot'] === 'ready', null, { timeout: WAIT_MS });
    await openSettings(page);
    expectEqual(await page.textContent('.sidebarSubPageTitle'), 'Настройки', 'the title in Russian');
    await page.click('[data-settings-item="en"] button');
    await page.waitForFunction(() => document.querySelector('.sidebarSubPageTitle')?.textContent === 'Settings', null, {
      timeout: WAIT_MS,
    });
    expectEqual(
      await page.evaluate(() => [localStorage.getItem('kelpa:language'), document.documentElement.lang]),
      ['en', 'en'],
      'the stored language and the document',
    );
    // The rest of the window follows without a reload.
    await page.getByRole('button', { name: 'New note' }).waitFor({ timeout: WAIT_MS });
    expectEqual(await page.getAttribute('[data-settings-item="en"] button', 'aria-pressed'), 'true', 'the English row');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkShortcutRecorder(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1100, height: 720 });
  try {
    await openSettings(page);
    const recorder = page.locator('[data-hotkey-field="quick-note"] [data-hotkey-recorder]');
    const chips = () => recorder.locator('.hotkeyChip').allTextContents();
    expectEqual(await chips(), ['Ctrl', 'Shift', 'N'], 'the default shortcut');
    await recorder.click();
    await page.waitForSelector('[data-hotkey-field="quick-note"] [data-recording="true"]');
    await page.keyboard.press('Shift+A');
    await page.getByText('Add Ctrl, Alt or Win').waitFor({ timeout: WAIT_MS });
    await page.keyboard.press('Control+Alt+K');
    await eventually(chips, ['Ctrl', 'Alt', 'K'], 'the recorded shortcut');
    expectEqual(
      await page.evaluate(() => localStorage.getItem('kelpa:global-hotkey:quick-note')),
      'Control+Alt+KeyK',
      'the stored shortcut',
    );
    // Escape goes to the recorder, not to the sidebar: the settings page stays.
    await recorder.click();
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-hotkey-field="quick-note"] [data-hotkey-recorder]:not([data-recording])');
    if ((await page.$('[data-testid="settings-page"]')) === null) fail('Escape while recording left the settings page');
    // Backspace turns the shortcut off; the reset button brings the default back.
    await recorder.click();
    await page.keyboard.press('Backspace');
    await eventually(() => recorder.textContent(), 'Off', 'the shortcut turned off');
    expectEqual(await page.evaluate(() => localStorage.getItem('kelpa:global-hotkey:quick-note')), 'none', 'the stored off');
    await page.click('[data-testid="hotkey-reset-quick-note"]');
    await eventually(chips, ['Ctrl', 'Shift', 'N'], 'the default again');
    expectEqual(await page.evaluate(() => localStorage.getItem('kelpa:global-hotkey:quick-note')), null, 'no key for the default');
    // The editor's bold shortcut warns, as a description rather than an error.
    await recorder.click();
    await page.keyboard.press('Control+B');
    await page.waitForSelector('[data-testid="hotkey-warning"]', { timeout: WAIT_MS });
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkEditorColourSwitches(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1100, height: 720 });
  try {
    await openSettings(page);
    const items = () => shownSettings(page).then((sections) => sections.find(([id]) => id === 'editor')?.[1]);
    expectEqual(await items(), ['editor-note-color'], 'the editor section while its colour is off');
    await page.click('[data-settings-item="editor-note-color"] label');
    await eventually(items, ['editor-note-color', 'satellite-note-color'], 'the editor section with its colour on');
    await page.click('[data-settings-item="satellite-note-color"] label');
    await eventually(() => page.evaluate(() => localStorage.getItem('kelpa:satellite-note-color')), 'true', 'the window colour on');
    // Turning the editor colour off turns the window colour off too, and hides it.
    await page.click('[data-settings-item="editor-note-color"] label');
    await eventually(items, ['editor-note-color'], 'the editor section after turning its colour off');
    expectEqual(
      await page.evaluate(() => [localStorage.getItem('kelpa:editor-note-color'), localStorage.getItem('kelpa:satellite-note-color')]),
      ['false', 'false'],
      'both colours stored off',
    );
    assertClean();
  } finally {
    await page.close();
  }
}
