// Browser checks of how controls sit in their boxes and on which surface: the content of every
// segment of a segmented control (text or icon) is centred on its segment, in a note panel and in
// the filter panel; dialogs share the surface of menus; a drawing at the fit does not scroll.

import { afterRender, fail, openWorkspace, WAIT_MS, writeNewNote } from './workspace.mjs';

const SIZE = { width: 1400, height: 800 };

/**
 * For each segment of the segmented controls inside `scope`: how far the middle of what it shows
 * (the text or the icon) lies from the middle of the segment, in pixels.
 * @param {import('playwright-core').Page} page
 * @param {string} scope
 */
async function segmentOffsets(page, scope) {
  return page.$$eval(`${scope} .mantine-SegmentedControl-control`, (controls) =>
    controls.map((control) => {
      const box = control.getBoundingClientRect();
      const inner = control.querySelector('.mantine-SegmentedControl-innerLabel');
      const shown = inner?.querySelector('.kelpa-ms') ?? inner;
      if (!shown) return { name: '?', dy: Infinity };
      let r = shown.getBoundingClientRect();
      if (shown === inner) {
        // The text's own line box, not the span around it.
        const range = document.createRange();
        range.selectNodeContents(inner);
        r = range.getBoundingClientRect();
      }
      return {
        name: inner?.querySelector('[aria-label]')?.getAttribute('aria-label') || inner?.textContent || '?',
        dy: Math.abs(r.top + r.height / 2 - (box.top + box.height / 2)),
      };
    }),
  );
}

/**
 * @param {Array<{ name: string, dy: number }>} offsets
 * @param {string} where
 */
function expectCentred(offsets, where) {
  if (offsets.length === 0) fail(`${where}: no segments found`);
  const off = offsets.filter((o) => o.dy > 1);
  if (off.length > 0) fail(`${where}: off centre ${off.map((o) => `${o.name} by ${o.dy.toFixed(1)} px`).join(', ')}`);
}

/**
 * The note panel's view switch and the filter panel's mode switches show their icons and texts
 * centred on each segment.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSegmentsCentred(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await writeNewNote(page, 'Segments', 'body');
    await page.waitForSelector('.panelCell[data-panel-visible] .noteSegments');
    expectCentred(await segmentOffsets(page, '.panelCell[data-panel-visible] .noteSegments'), 'note panel views');

    await page.click('[data-testid="filter-panel-toggle"]');
    await page.waitForSelector('[data-testid="filter-panel"] .filterSwitch');
    expectCentred(await segmentOffsets(page, '[data-testid="filter-panel"]'), 'filter panel switches');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * In the dark scheme a note's delete question sits on the same surface as the note's menu.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkDialogSurfaceMatchesMenus(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await page.evaluate(() => {
      localStorage.setItem('kelpa-color-scheme', 'dark');
      window.dispatchEvent(new StorageEvent('storage', { key: 'kelpa-color-scheme', newValue: 'dark', storageArea: localStorage }));
    });
    await page.waitForFunction(() => document.documentElement.getAttribute('data-mantine-color-scheme') === 'dark');
    await writeNewNote(page, 'Surface', 'body');
    await page.click('[data-note-card]', { button: 'right' });
    const menu = await page.waitForSelector('.mantine-Menu-dropdown');
    const menuBg = await menu.evaluate((el) => getComputedStyle(el).backgroundColor);
    await page.click('[data-row-menu-item="delete"]');
    const dialog = await page.waitForSelector('.mantine-Modal-content');
    const dialogBg = await dialog.evaluate((el) => getComputedStyle(el).backgroundColor);
    if (dialogBg !== menuBg) fail(`the dialog is ${dialogBg}, menus are ${menuBg}`);
    await page.keyboard.press('Escape');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A new drawing shown at the fit leaves its canvas area without scrollbars, at two window widths.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkFittedDrawingDoesNotScroll(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, SIZE, 'grid');
  try {
    await page.click('[data-nav-item="drawings"]');
    await page.click('[data-testid="new-drawing"]');
    await page.waitForSelector('[data-drawing-panel][data-drawing-mode="edit"] .kelpa-drawing-scrollContent');
    for (const width of [1400, 1000, 760]) {
      await page.setViewportSize({ width, height: SIZE.height });
      // The drawing fits itself again once the panel has its new size.
      const overflow = () =>
        page.$eval('[data-drawing-panel] .kelpa-drawing-scroll', (el) => ({
          dx: el.scrollWidth - el.clientWidth,
          dy: el.scrollHeight - el.clientHeight,
        }));
      let { dx, dy } = await overflow();
      for (const end = Date.now() + WAIT_MS; (dx > 0 || dy > 0) && Date.now() < end;) {
        await afterRender(page);
        ({ dx, dy } = await overflow());
      }
      if (dx > 0 || dy > 0) fail(`at ${width} px the fitted drawing scrolls by ${dx} × ${dy} px`);
    }
    assertClean();
  } finally {
    await page.close();
  }
}
