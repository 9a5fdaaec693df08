// Browser checks of markdown in the note editor (development mode): the callout head shows its
// type's name, emphasis marks hide once the caret leaves them, the formatting bar over a selected
// word makes it bold, and Ctrl plus the key that carries B makes text bold on a Russian layout.

import { WAIT_MS, eventually, expectEqual, fail, openWorkspace, writeNewNote } from './workspace.mjs';

const PANEL = '.panelCell[data-panel-visible]';

/**
 * The shown text of each line of the editor in the visible panel.
 * @param {import('playwright-core').Page} page
 */
async function shownLines(page) {
  return page.$$eval(`${PANEL} .cm-line`, (lines) => lines.map((line) => line.textContent));
}

/**
 * @param {import('playwright-core').Page} page
 * @param {string} text
 */
async function caretToLineOf(page, text) {
  await page.locator(`${PANEL} .cm-line`, { hasText: text }).first().click();
}

/**
 * A highlight with its markers hidden: the background covers the whole text, its last letter
 * included, with a little room on both sides.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkHighlightCoversItsText(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Marks', 'plain ==fifty== end');
    await page.keyboard.press('Enter');
    await page.keyboard.type('x');
    await eventually(() => shownLines(page).then((lines) => lines.includes('plain fifty end')), true, 'the highlight without its marks');
    const edges = await page.$eval(`${PANEL} .kelpa-md-highlight`, (mark) => {
      const text = /** @type {Text} */ (mark.firstChild);
      const range = document.createRange();
      range.selectNodeContents(text);
      const glyphs = range.getBoundingClientRect();
      const box = mark.getBoundingClientRect();
      return { text: text.data, before: glyphs.left - box.left, after: box.right - glyphs.right };
    });
    expectEqual(
      { text: edges.text, before: edges.before >= 1.5, after: edges.after >= 1.5 },
      { text: 'fifty', before: true, after: true },
      `the highlight's room around its text (${edges.before} px before, ${edges.after} px after)`,
    );
    const line = await page.locator(`${PANEL} .cm-line`, { hasText: 'plain' }).boundingBox();
    if (line !== null)
      await page.screenshot({
        path: '/tmp/kelpa-e2e-highlight.png',
        clip: { x: line.x, y: line.y - 4, width: 220, height: line.height + 8 },
      });
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCalloutAndMarkerHiding(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Markup', 'some **bold** word');
    await page.keyboard.press('Enter');
    await page.keyboard.type('> [!WARNING]');
    await page.keyboard.press('Enter');
    await page.keyboard.type('careful');
    const headName = page.locator(`${PANEL} .kelpa-md-callout-headname`);
    await headName.waitFor({ timeout: WAIT_MS });
    expectEqual(await headName.textContent(), 'Warning', 'the callout head name');
    if ((await page.locator(`${PANEL} .cm-line.kelpa-md-callout-warning`).count()) < 2) fail('the callout lines carry no warning class');
    // The caret is away from the bold text: its asterisks are hidden, the text stays.
    await eventually(() => shownLines(page).then((lines) => lines.includes('some bold word')), true, 'the bold line without its marks');
    // With the caret inside the bold text, its asterisks show.
    await page.locator(`${PANEL} .kelpa-md-strong`).first().click();
    await eventually(() => shownLines(page).then((lines) => lines.includes('some **bold** word')), true, 'the bold line with its marks');
    // The callout mark shows while the caret is on its line.
    await caretToLineOf(page, 'Warning');
    await eventually(
      () => shownLines(page).then((lines) => lines.some((line) => line?.includes('[!WARNING]'))),
      true,
      'the callout head with the caret on it',
    );
    // A triple click selects the clicked line without its line break.
    await page.locator(`${PANEL} .cm-line`, { hasText: 'word' }).click({ clickCount: 3 });
    await eventually(
      () => page.evaluate(() => window.getSelection()?.toString()),
      'some **bold** word',
      'the selection after a triple click',
    );
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-editor-markup.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkFormattingBarAndRussianLayout(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Format', 'make plain bold');
    await page
      .locator(`${PANEL} .cm-line`, { hasText: 'make plain bold' })
      .getByText('make plain bold')
      .dblclick({ position: { x: 50, y: 8 } });
    const bar = page.locator('.editorFormattingBar');
    await bar.waitFor({ state: 'visible', timeout: WAIT_MS });
    const selected = await page.evaluate(() => window.getSelection()?.toString());
    await bar.locator('[data-format-command="bold"]').click();
    await eventually(
      () => page.evaluate(() => document.activeElement?.classList.contains('cm-content')),
      true,
      'the editor keeps the focus',
    );
    if (!selected) fail('the double click selected nothing');
    await eventually(
      () => shownLines(page).then((lines) => lines[1]),
      'make plain bold'.replace(String(selected), `**${selected}**`),
      'the line after bold from the bar (marks show: the selection is inside)',
    );

    // Escape closes the bar and leaves the focus in the editor.
    await page.keyboard.press('Escape');
    await bar.waitFor({ state: 'detached', timeout: WAIT_MS });
    expectEqual(await page.evaluate(() => document.activeElement?.classList.contains('cm-content')), true, 'the focus after Escape');

    // A word at the panel's left edge: the bar stays inside the panel, off the list pane, when it
    // fits there with its margins; wider than that it stays whole inside the window. The line is in
    // pieces now ("plain" is bold), so the line itself is pressed, on its first word.
    await page.locator(`${PANEL} .cm-line`, { hasText: /make.*plain.*bold/ }).dblclick({ position: { x: 4, y: 8 } });
    await bar.waitFor({ state: 'visible', timeout: WAIT_MS });
    const edges = await page.evaluate((panel) => {
      const panelBox = document.querySelector(`${panel} [data-editor-panel]`)?.getBoundingClientRect();
      const barBox = document.querySelector('.editorFormattingBar')?.getBoundingClientRect();
      if (!panelBox || !barBox) return null;
      const fits = barBox.width + 16 <= panelBox.width;
      const box = fits ? panelBox : { left: 0, right: window.innerWidth };
      return {
        inside: barBox.left >= box.left && barBox.right <= box.right,
        fits,
        bar: barBox.left,
        width: barBox.width,
        panel: panelBox.left,
      };
    }, PANEL);
    expectEqual(edges?.inside, true, `the bar inside its panel, or the window when wider (${JSON.stringify(edges)})`);
    await page.keyboard.press('Escape');
    await bar.waitFor({ state: 'detached', timeout: WAIT_MS });

    // Ctrl and the key carrying B, with a Russian layout: the key is "и" and the legacy key
    // code tells nothing (as some engines report it).
    await page.keyboard.press('End');
    await page.keyboard.type(' x');
    await page.keyboard.press('Shift+ArrowLeft');
    await page.$eval(`${PANEL} .cm-content`, (el) => {
      const event = new KeyboardEvent('keydown', { key: 'и', code: 'KeyB', ctrlKey: true, bubbles: true, cancelable: true });
      el.dispatchEvent(event);
    });
    await eventually(
      () => shownLines(page).then((lines) => lines[1]?.endsWith(' **x**')),
      true,
      'the line after Ctrl+B on a Russian layout',
    );
    // The heading and list keys of the shortcut table.
    await page.keyboard.press('Control+Shift+Digit8');
    await eventually(() => shownLines(page).then((lines) => lines[1]?.startsWith('• make')), true, 'the line after Ctrl+Shift+8');
    await page.keyboard.press('Control+Shift+Digit2');
    await eventually(() => shownLines(page).then((lines) => lines[1]?.startsWith('## ')), true, 'the line after Ctrl+Shift+2');

    // The context menu inserts a callout on a new line.
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await page.locator(`${PANEL} .cm-content`).click({ button: 'right', position: { x: 200, y: 300 } });
    await page.locator('[data-editor-menu-item="insertCallout"]').click();
    await eventually(() => page.locator(`${PANEL} .kelpa-md-callout-head`).count(), 1, 'the callout from the context menu');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-editor-format.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

const SHOWCASE = [
  '# Heading one',
  'Plain text with **bold**, _italic_, ~~struck~~, `code`, ==highlight== and %%comment%%.',
  '- bullet item',
  '1. numbered item',
  '- [ ] open task',
  '- [/] task in progress',
  '- [x] done task',
  '> a plain quote',
  '',
  '> [!tip]',
  '> a callout body',
  '',
  '| Name | Qty |',
  '| --- | --- |',
  '| apples | 12 |',
  '',
  '---',
  '',
  '```',
  'const x = 1;',
  '```',
  'end',
];

/**
 * Screenshots of the markup in light English and dark Russian, for a look by eye
 * (/tmp/kelpa-editor-light-en.png, /tmp/kelpa-editor-dark-ru.png).
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkMarkupScreenshots(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1200, height: 900 });
  try {
    // Inserted at once, so list and quote continuation add nothing.
    await writeNewNote(page, 'Showcase', '');
    await page.keyboard.insertText(SHOWCASE.join('\n'));
    await page.locator(`${PANEL} .kelpa-md-callout-headname`).waitFor({ timeout: WAIT_MS });
    await page.screenshot({ path: '/tmp/kelpa-editor-light-en.png' });
    assertClean();
  } finally {
    await page.close();
  }
  // The database of the development mode lives in memory: the second look writes the note again.
  const dark = await context.newPage();
  try {
    await dark.setViewportSize({ width: 1200, height: 900 });
    await dark.addInitScript(() => {
      localStorage.setItem('kelpa:language', 'ru');
      localStorage.setItem('kelpa-color-scheme', 'dark');
    });
    await dark.goto(`${origin}/index.html`, { waitUntil: 'load' });
    await dark.waitForFunction(() => document.documentElement.dataset['kelpaBoot'] === 'ready', null, { timeout: WAIT_MS });
    await writeNewNote(dark, 'Showcase', '');
    await dark.keyboard.insertText(SHOWCASE.join('\n'));
    await dark.locator(`${PANEL} .kelpa-md-callout-headname`).waitFor({ timeout: WAIT_MS });
    expectEqual(await dark.locator(`${PANEL} .kelpa-md-callout-headname`).textContent(), 'Совет', 'the callout name in Russian');
    await dark.screenshot({ path: '/tmp/kelpa-editor-dark-ru.png' });
  } finally {
    await dark.close();
  }
}

/**
 * Pads in `ch` put before the pipes of the table rows in the visible panel.
 * @param {import('playwright-core').Page} page
 */
async function tablePaddings(page) {
  return page.$$eval(`${PANEL} .cm-line.kelpa-md-table-row`, (rows) =>
    rows.map((row) =>
      [...row.querySelectorAll('[style*="padding-left"]')].map((pad) => /** @type {HTMLElement} */ (pad).style.paddingLeft),
    ),
  );
}

/**
 * A table is drawn as aligned columns while it fits the panel; a wider one is not aligned until
 * the panel is widened; a table with a CJK character never is.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTableAlignment(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Tables', '');
    const long = 'x'.repeat(45);
    await page.keyboard.insertText(
      ['| a | b |', '| --- | --- |', '| apples | 12 |', '', `| ${long} | y |`, '| - | - |', '', '| 漢 | b |', '| --- | --- |'].join('\n'),
    );
    await eventually(
      () => tablePaddings(page).then((rows) => rows.slice(0, 3)),
      [['5ch', '2ch'], ['3ch'], ['1ch']],
      'the short table, aligned',
    );
    expectEqual((await tablePaddings(page)).slice(5), [[], []], 'the table with a CJK character');
    // Narrow: the long table no longer fits its panel.
    await page.setViewportSize({ width: 900, height: 800 });
    await eventually(() => tablePaddings(page).then((rows) => rows[4]), [], 'the long table in a narrow panel');
    await page.setViewportSize({ width: 2000, height: 800 });
    await eventually(() => tablePaddings(page).then((rows) => rows[4]?.length ?? 0), 1, 'the long table once the panel is wide');
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-editor-tables.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * Text composed with an input method next to hidden marks lands whole, and the marks settle
 * (hidden again) shortly after the composition ends.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkCompositionKeepsMarkers(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Compose', 'a **b** c');
    await page.keyboard.press('Enter');
    await page.keyboard.type('next');
    await eventually(() => shownLines(page).then((lines) => lines[1]), 'a b c', 'the bold marks hidden before composing');
    const cdp = await page.context().newCDPSession(page);
    await page.locator(`${PANEL} .cm-line`, { hasText: 'next' }).click();
    await page.keyboard.press('End');
    await cdp.send('Input.imeSetComposition', { text: 'н', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'ни', selectionStart: 2, selectionEnd: 2 });
    await expectLines(page, 1, 'a b c', 'the bold line while composing');
    await cdp.send('Input.insertText', { text: 'ниж' });
    await eventually(() => shownLines(page).then((lines) => lines[2]), 'nextниж', 'the composed text');
    await eventually(() => shownLines(page).then((lines) => lines[1]), 'a b c', 'the bold line after the composition settled');
    await cdp.detach();
    assertClean();
  } catch (err) {
    await page.screenshot({ path: '/tmp/kelpa-e2e-editor-compose.png' }).catch(() => {});
    throw err;
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').Page} page
 * @param {number} index
 * @param {string} text
 * @param {string} what
 */
async function expectLines(page, index, text, what) {
  expectEqual((await shownLines(page))[index], text, what);
}
