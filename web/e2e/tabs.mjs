// Browser checks of the tab strips in the browser development mode: tabs switched on in the
// settings, notes opened as tabs, closing by middle click, dragging pills within a strip and out
// into a new panel, the tab menu, and switching tabs off while background tabs are open.

import { afterRender, boxAtRest, eventually, expectEqual, fail, openWorkspace, WAIT_MS, writeNewNote } from './workspace.mjs';

/**
 * Switches the tab strips on or off from the settings page and goes back to the navigation.
 * @param {import('playwright-core').Page} page
 */
async function toggleTabsInSettings(page) {
  await page.click('.sidebarProfile');
  await page.waitForSelector('[data-testid="profile-page"]', { timeout: WAIT_MS });
  await page.click('[data-testid="profile-open-settings"]');
  await page.waitForSelector('[data-testid="settings-page"]', { timeout: WAIT_MS });
  await page.click('[data-settings-item="tabs-enabled"] input[type="checkbox"]');
}

/** @param {import('playwright-core').Page} page */
async function backToNotes(page) {
  await page.click('[data-testid="sidebar-back"]');
  await page.waitForSelector('[data-testid="settings-page"]', { state: 'detached', timeout: WAIT_MS });
}

/**
 * The labels of each strip's pills, strip by strip, the active pill starred.
 * @param {import('playwright-core').Page} page
 */
function strips(page) {
  return page.$$eval('.tabStripCell', (cells) =>
    cells.map((cell) =>
      [...cell.querySelectorAll('.tabPill')].map(
        (pill) => `${pill.classList.contains('tabPillActive') ? '*' : ''}${pill.querySelector('.tabPillLabel')?.textContent ?? ''}`,
      ),
    ),
  );
}

/**
 * Opens the workspace with tabs switched on in the settings and three notes written as tabs.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
async function workspaceWithThreeTabs(context, origin) {
  const opened = await openWorkspace(context, origin, { width: 1400, height: 800 });
  const { page } = opened;
  await toggleTabsInSettings(page);
  await eventually(() => page.evaluate(() => localStorage.getItem('kelpa:tabs-enabled')), 'true', 'the stored tabs setting');
  await backToNotes(page);
  for (const title of ['One', 'Two', 'Three']) {
    await writeNewNote(page, title, `body of ${title}`);
    // The note is written before the next one opens.
    await page.waitForSelector(`[data-note-row]:has-text("${title}")`, { timeout: WAIT_MS });
  }
  await eventually(() => strips(page), [['One', 'Two', '*Three']], 'three notes as tabs');
  return opened;
}

/**
 * Drags with the mouse from the centre of one element to a point, in small steps.
 * @param {import('playwright-core').Page} page
 * @param {string} from
 * @param {{ x: number, y: number }} to
 */
async function dragTo(page, from, to) {
  const start = await centreOf(page, from);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  // Past the 4 px that start a mouse drag, then on to the target.
  await page.mouse.move(start.x + 8, start.y, { steps: 2 });
  await page.mouse.move(to.x, to.y, { steps: 12 });
  // The pill is being dragged, and the page has rendered where the last move put it.
  await page.waitForSelector(`${from}[data-dragging]`, { timeout: WAIT_MS });
  await afterRender(page);
  await page.mouse.up();
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string} selector
 */
async function centreOf(page, selector) {
  // Panels may still be sliding into place after the last change: wait until the box holds still.
  const box = await boxAtRest(page, selector);
  if (box === null) fail(`${selector} is not on screen`);
  return { x: (box?.x ?? 0) + (box?.width ?? 0) / 2, y: (box?.y ?? 0) + (box?.height ?? 0) / 2 };
}

/** @param {string} label */
const pill = (label) => `.tabPill:has(.tabPillLabel:text-is("${label}"))`;

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTabsOnAndMiddleClick(context, origin) {
  const { page, assertClean } = await workspaceWithThreeTabs(context, origin);
  try {
    expectEqual(await page.getAttribute('.tabBar', 'aria-label'), 'Open tabs', 'the strip label');
    await page.click(pill('One'));
    await eventually(() => strips(page), [['*One', 'Two', 'Three']], 'a click activates');
    await page.click(pill('Two'), { button: 'middle' });
    await eventually(() => strips(page), [['*One', 'Three']], 'a middle click closes');
    await page.click(`${pill('Three')} .tabPillClose`);
    await eventually(() => strips(page), [['*One']], 'the close button closes');
    expectEqual(await page.$$eval('.zoneGrid > .panelCell', (cells) => cells.length), 1, 'panel cells left');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkDragPills(context, origin) {
  const { page, assertClean } = await workspaceWithThreeTabs(context, origin);
  try {
    await dragTo(page, pill('One'), await centreOf(page, pill('Three')));
    await eventually(() => strips(page), [['Two', '*Three', 'One']], 'a pill dragged two places');
    // Let go over the editor, outside every strip: the tab gets a panel of its own after its group.
    const body = await centreOf(page, '.zoneGrid > .panelCell[data-panel-visible]');
    await dragTo(page, pill('Two'), { x: body.x, y: body.y + 100 });
    await eventually(() => strips(page), [['*Three', 'One'], ['*Two']], 'a pill dropped in a panel body');
    expectEqual(await page.$$eval('.zoneGrid > .panelCell[data-panel-visible]', (cells) => cells.length), 2, 'visible panels');
    // And back into the first strip, onto its first pill.
    await dragTo(page, pill('Two'), await centreOf(page, pill('Three')));
    await eventually(() => strips(page), [['Two', '*Three', 'One']], 'a pill dragged into another strip');
    // A split leaves an empty panel whose empty strip takes a dropped pill.
    await page.click('.panelCell[data-panel-visible] [data-testid="panel-action-split"]');
    await page.waitForSelector('[data-empty-panel]', { timeout: WAIT_MS });
    await eventually(() => strips(page), [['Two', '*Three', 'One'], []], 'an empty strip after the split');
    await dragTo(page, pill('One'), await centreOf(page, '.tabStripCell:nth-of-type(2) .tabBar'));
    await eventually(() => strips(page), [['Two', '*Three'], ['*One']], 'a pill dropped on an empty strip');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTabMenu(context, origin) {
  const { page, assertClean } = await workspaceWithThreeTabs(context, origin);
  try {
    await page.click(pill('Two'), { button: 'right' });
    await page.waitForSelector('[data-tab-context-menu]', { timeout: WAIT_MS });
    const items = await page.$$eval('[data-tab-menu-item]', (els) =>
      els.map((e) => `${e.getAttribute('data-tab-menu-item')}${e.hasAttribute('data-disabled') ? ' (off)' : ''}`),
    );
    expectEqual(
      items,
      ['move-left', 'move-right', 'move-to-previous-panel (off)', 'move-to-next-panel (off)', 'close', 'close-others', 'close-to-right'],
      'the menu of a middle tab in the only panel',
    );
    await page.click('[data-tab-menu-item="move-left"]');
    await eventually(() => strips(page), [['Two', 'One', '*Three']], 'Move left');
    await page.click(pill('Two'), { button: 'right' });
    await page.click('[data-tab-menu-item="close-to-right"]');
    await eventually(() => strips(page), [['*Two']], 'Close to the right');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTabsOffAsksToCollapse(context, origin) {
  const { page, assertClean } = await workspaceWithThreeTabs(context, origin);
  try {
    await toggleTabsInSettings(page);
    const dialog = page.locator('[role="dialog"]:has-text("Collapse tabs?")');
    await dialog.waitFor({ timeout: WAIT_MS });
    // Cancel keeps everything as it was.
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await dialog.waitFor({ state: 'hidden', timeout: WAIT_MS });
    expectEqual(await page.evaluate(() => localStorage.getItem('kelpa:tabs-enabled')), 'true', 'the setting after Cancel');
    await page.click('[data-settings-item="tabs-enabled"] input[type="checkbox"]');
    await dialog.waitFor({ timeout: WAIT_MS });
    await dialog.getByRole('button', { name: 'Collapse and disable' }).click();
    await eventually(() => page.evaluate(() => localStorage.getItem('kelpa:tabs-enabled')), 'false', 'the setting after collapsing');
    await eventually(() => page.$$eval('.tabStripCell', (cells) => cells.length), 0, 'strips after collapsing');
    expectEqual(await page.$$eval('.zoneGrid > .panelCell', (cells) => cells.length), 1, 'only the active tab stays');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkOverflowArrowsAndClosing(context, origin) {
  const { page, assertClean } = await workspaceWithThreeTabs(context, origin);
  try {
    for (const title of ['Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine', 'Ten']) {
      await writeNewNote(page, title, `body of ${title}`);
      await page.waitForSelector(`[data-note-row]:has-text("${title}")`, { timeout: WAIT_MS });
    }
    await page.setViewportSize({ width: 760, height: 700 });
    const arrows = () =>
      page.$$eval('.tabStripArrow', (buttons) =>
        buttons.map((b) => `${b.getAttribute('aria-label')}${b.hasAttribute('disabled') ? ' (off)' : ''}`),
      );
    const offset = () => page.$eval('.tabBar', (strip) => Math.round(strip.scrollLeft));
    // The active last pill is kept in view: everything before it is hidden on the left.
    await eventually(arrows, ['Scroll tabs left', 'Scroll tabs right (off)'], 'arrows with the last pill active');
    expectEqual(await page.$eval('.tabStrip', (s) => s.classList.contains('tabStripUndershootLeft')), true, 'shading on the left');
    // Clicking the left arrow until it turns off reaches the start.
    for (let i = 0; i < 10 && (await offset()) > 0; i++) {
      const from = await offset();
      await page.click('.tabStripArrow:first-of-type');
      // The strip scrolls smoothly: wait until it has moved and come to rest.
      let last = from;
      for (const end = Date.now() + WAIT_MS; ;) {
        if (Date.now() > end) fail('the tab strip did not scroll after a click on its left arrow');
        await afterRender(page);
        const now = await offset();
        if (now !== from && now === last) break;
        last = now;
      }
    }
    await eventually(arrows, ['Scroll tabs left (off)', 'Scroll tabs right'], 'arrows at the start');
    // Part way along, close the first pill wholly in view: its right neighbour stays where it was.
    await page.$eval('.tabBar', (strip) => strip.scrollTo({ left: 150 }));
    await page.waitForFunction(() => Math.round(document.querySelector('.tabBar')?.scrollLeft ?? -1) === 150, null, { timeout: WAIT_MS });
    const [closing, neighbour] = await page.$eval('.tabBar', (strip) => {
      const view = strip.getBoundingClientRect();
      const pills = [...strip.querySelectorAll('.tabPill')];
      const at = pills.findIndex((p) => p.getBoundingClientRect().left >= view.left);
      return [pills[at], pills[at + 1]].map((p) => p?.querySelector('.tabPillLabel')?.textContent ?? '');
    });
    const xOf = (/** @type {string} */ label) => page.locator(pill(label)).evaluate((el) => Math.round(el.getBoundingClientRect().left));
    const before = await xOf(neighbour ?? '');
    await page.click(`${pill(closing ?? '')} .tabPillClose`);
    await page.waitForSelector(pill(closing ?? ''), { state: 'detached', timeout: WAIT_MS });
    expectEqual(await xOf(neighbour ?? ''), before, `${neighbour} after closing ${closing}`);
    assertClean();
  } finally {
    await page.close();
  }
}
