// Browser checks of the workspace in the browser development mode: creating a note lists it, an
// untouched new note leaves nothing behind, panels side by side, the splitter and the zone
// handles, and the narrow window's shelf. Each check opens the built main page in a fresh page
// (its own in-memory database) and fails on any console error or failed request.

export const WAIT_MS = 15_000;

/** @param {string} message */
export function fail(message) {
  throw new Error(message);
}

/**
 * @param {unknown} actual
 * @param {unknown} expected
 * @param {string} what
 */
export function expectEqual(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    fail(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

/**
 * Polls `read` until it answers `expected` (compared as JSON), for at most three seconds.
 * @param {() => Promise<unknown>} read
 * @param {unknown} expected
 * @param {string} what
 */
export async function eventually(read, expected, what) {
  const end = Date.now() + WAIT_MS;
  let actual = await read();
  while (JSON.stringify(actual) !== JSON.stringify(expected) && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    actual = await read();
  }
  expectEqual(actual, expected, what);
}

/**
 * Waits until the page has rendered what its last changes scheduled (two animation frames).
 * @param {import('playwright-core').Page} page
 */
export async function afterRender(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

/**
 * Waits until the editor has done all it does about the keys typed so far: a frame for it to read
 * them, then a task of the page queued after the one in which the editor asks for its completion
 * options (and shows a list, when there is one to show).
 * @param {import('playwright-core').Page} page
 */
export async function afterEditorWork(page) {
  await afterRender(page);
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

/**
 * Waits until the element `selector` holds still (the same box in two frames running, as after a
 * scroll or a slide) and answers its box.
 * @param {import('playwright-core').Page} page
 * @param {string} selector
 */
export async function boxAtRest(page, selector) {
  let box = await page.locator(selector).boundingBox();
  for (const end = Date.now() + WAIT_MS; ;) {
    await afterRender(page);
    const next = await page.locator(selector).boundingBox();
    if (JSON.stringify(next) === JSON.stringify(box)) return next;
    if (Date.now() > end) fail(`${selector} did not come to rest`);
    box = next;
  }
}

/**
 * Waits until the editor's completion list takes an accept key: the list is open, and the page's
 * clock is past the editor's guard against accidental acceptance (no accept key in the first 75 ms
 * of a list). The list must be shown before this is called.
 * @param {import('playwright-core').Page} page
 */
export async function completionReady(page) {
  const shown = await page.evaluate(() => (document.querySelector('.cm-tooltip-autocomplete li') ? Date.now() : null));
  if (shown === null) throw new Error('no completion list is shown');
  await page.waitForFunction((since) => Date.now() - since > 75, shown, { timeout: WAIT_MS, polling: 20 });
}

/**
 * Opens the main window's page at the given size in English, the notes shown as a list or a grid,
 * and waits for the shell.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 * @param {{ width: number, height: number }} size
 * @param {'list' | 'grid'} viewMode
 */
export async function openWorkspace(context, origin, size, viewMode = 'list') {
  const page = await context.newPage();
  /** @type {string[]} */
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => {
    if (r.failure()?.errorText !== 'net::ERR_ABORTED') problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
  await page.setViewportSize(size);
  await page.addInitScript((mode) => {
    if (sessionStorage.getItem('kelpa-e2e') === null) {
      localStorage.clear();
      localStorage.setItem('kelpa:language', 'en');
      localStorage.setItem('kelpa:view-mode', mode);
      sessionStorage.setItem('kelpa-e2e', '1');
    }
  }, viewMode);
  await page.goto(`${origin}/index.html`, { waitUntil: 'load' });
  await page
    .waitForFunction(
      () => document.documentElement.dataset['kelpaBoot'] === 'ready' && document.querySelector('[data-testid="app-shell"]') !== null,
      null,
      {
        timeout: WAIT_MS,
      },
    )
    .catch(() => fail(`the workspace never showed${problems.length ? `; ${problems.join('; ')}` : ''}`));
  const assertClean = () => {
    if (problems.length > 0) fail(problems.join('; '));
  };
  return { page, assertClean };
}

/**
 * Creates a note through "New note" and types its title and body into the editor that opens.
 * @param {import('playwright-core').Page} page
 * @param {string} title
 * @param {string} body
 */
export async function writeNewNote(page, title, body) {
  const before = await page.$$eval('[data-editor-panel]', (panels) => panels.map((p) => p.getAttribute('data-editor-panel')));
  await page.click('[data-testid="new-note"]');
  // The new note's editor takes the focus, caret on its empty title line.
  await page
    .waitForFunction(
      (known) => {
        const focused = document.activeElement;
        const id = focused?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
        return focused?.classList.contains('cm-content') === true && id !== undefined && id !== null && !known.includes(id);
      },
      before,
      { timeout: WAIT_MS },
    )
    .catch(() => fail('the new note did not take the focus'));
  await page.keyboard.type(title);
  await page.keyboard.press('Enter');
  await page.keyboard.type(body);
}

/** @param {import('playwright-core').Page} page */
async function listedTitles(page) {
  return page.$$eval('[data-note-row] [data-testid="note-row-title"]', (titles) => titles.map((t) => t.textContent));
}

/** @param {import('playwright-core').Page} page @param {string[]} titles */
export async function waitForTitles(page, titles) {
  await page
    .waitForFunction(
      (expected) =>
        JSON.stringify([...document.querySelectorAll('[data-note-row] [data-testid="note-row-title"]')].map((t) => t.textContent)) ===
        JSON.stringify(expected),
      titles,
      { timeout: WAIT_MS },
    )
    .catch(async () => fail(`listed ${JSON.stringify(await listedTitles(page))}, expected ${JSON.stringify(titles)}`));
}

/** @param {import('playwright-core').Page} page */
async function visiblePanels(page) {
  return page.$$eval('.zoneGrid > .panelCell[data-panel-visible]', (cells) =>
    cells.map((cell) => {
      const r = cell.getBoundingClientRect();
      return {
        left: Math.round(r.left),
        right: Math.round(r.right),
        top: Math.round(r.top),
        width: Math.round(r.width),
        text: cell.querySelector('.cm-line')?.textContent ?? null,
      };
    }),
  );
}

/**
 * New note, title and body typed: the note is listed with its title, body and date, and stays
 * listed after the editor lets go of it.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkNewNoteIsListed(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1280, height: 760 });
  try {
    await writeNewNote(page, 'Groceries', 'Milk, bread and <b>cheese</b>');
    await waitForTitles(page, ['Groceries']);
    // A long burst of keys can be saved in two steps (the save's latest time runs from the first
    // change): the row shows the whole body once the last step is written.
    await page
      .waitForFunction(
        (text) => document.querySelector('[data-note-row] .noteListRowBody')?.textContent === text,
        'Milk, bread and <b>cheese</b>',
        { timeout: WAIT_MS },
      )
      .catch(() => undefined);
    const row = await page.$eval('[data-note-row]', (el) => ({
      body: el.querySelector('.noteListRowBody')?.textContent,
      bold: el.querySelectorAll('b').length,
      date: el.querySelector('time')?.textContent ?? '',
      selected: el.classList.contains('noteCardSelected'),
    }));
    expectEqual(
      { ...row, date: /\d{2}:\d{2}/.test(row.date) },
      { body: 'Milk, bread and <b>cheese</b>', bold: 0, date: true, selected: true },
      'the listed note',
    );
    // Leaving the editor writes at once; the list keeps the note.
    await page.keyboard.press('Escape');
    await writeNewNote(page, 'Second', 'another body');
    await waitForTitles(page, ['Second', 'Groceries']);
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A new note that is left without typing is discarded: no row appears, and the place still shows
 * its empty state.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkUntouchedNoteLeavesNoCard(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1280, height: 760 });
  try {
    await page.click('[data-testid="new-note"]');
    await page.waitForSelector('.cm-content', { timeout: WAIT_MS });
    // A second new note replaces the first in the same panel; then the panel is closed.
    const first = await page.getAttribute('[data-editor-panel]', 'data-editor-panel');
    await page.click('[data-testid="new-note"]');
    await page.waitForFunction(
      (known) => {
        const id = document.activeElement?.closest('[data-editor-panel]')?.getAttribute('data-editor-panel');
        return document.activeElement?.classList.contains('cm-content') === true && id !== undefined && id !== null && id !== known;
      },
      first,
      { timeout: WAIT_MS },
    );
    await page.click('[data-testid="panel-action-close"]');
    await page.waitForFunction(() => document.querySelector('.cm-content') === null, null, { timeout: WAIT_MS });
    await eventually(() => page.locator('[data-place-status-page]').count(), 1, 'empty state shown');
    expectEqual(await listedTitles(page), [], 'rows after leaving two untouched notes');
    // A note written afterwards is listed by a read made after whatever leaving the two wrote: alone.
    await writeNewNote(page, 'Written', 'after the untouched ones');
    await waitForTitles(page, ['Written']);
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * Two notes in two panels side by side; each panel shows its own note.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkTwoPanels(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1400, height: 800 });
  try {
    await writeNewNote(page, 'Left note', 'left body');
    await page.click('[data-testid="panel-action-split"]');
    await page.waitForSelector('[data-empty-panel]', { timeout: WAIT_MS });
    await writeNewNote(page, 'Right note', 'right body');
    await waitForTitles(page, ['Right note', 'Left note']);
    const panels = await visiblePanels(page);
    expectEqual(
      panels.map((p) => p.text),
      ['Left note', 'Right note'],
      'panel titles in order',
    );
    const [left, right] = panels;
    if (left === undefined || right === undefined) fail('two panels expected');
    else if (!(left.top === right.top && right.left >= left.right + 12)) fail(`panels are not side by side: ${JSON.stringify(panels)}`);
    // Opening the left note from the list keeps both panels.
    await page.click('[data-note-row]:has-text("Left note")');
    expectEqual((await visiblePanels(page)).length, 2, 'panels after opening a listed note');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * The splitter between list and zone stores the zone width at the end of a drag and forgets it
 * on a double click; the handle between two panels moves pixels from one to the other, steps by
 * 5 % with the arrow keys and resets with Home.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSplitterAndHandles(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 1600, height: 800 });
  try {
    await writeNewNote(page, 'One', 'first');
    const zoneWidth = () => page.$eval('[data-testid="zone-pane"]', (el) => Math.round(el.getBoundingClientRect().width));
    const stored = () => page.evaluate(() => localStorage.getItem('kelpa:editor-width-px'));
    const before = await zoneWidth();
    const splitterCentre = () =>
      page.$eval('[data-testid="splitter"]', (el) => {
        const r = el.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
    const splitter = await splitterCentre();
    await page.mouse.move(splitter.x, splitter.y);
    await page.mouse.down();
    await page.mouse.move(splitter.x - 60, splitter.y, { steps: 4 });
    await page.mouse.move(splitter.x - 100, splitter.y, { steps: 4 });
    await eventually(() => stored(), null, 'nothing stored while dragging');
    await page.mouse.up();
    await eventually(() => zoneWidth(), before + 100, 'zone width after the drag');
    await eventually(() => stored(), String(before + 100), 'stored zone width');
    await page.dblclick('[data-testid="splitter"]');
    await page.waitForFunction(() => localStorage.getItem('kelpa:editor-width-px') === null, null, { timeout: WAIT_MS });
    await eventually(() => zoneWidth(), before, 'automatic width after a double click');

    await page.click('[data-testid="panel-action-split"]');
    await writeNewNote(page, 'Two', 'second');
    // Two panels at their smallest (320 px each) cannot move; a wider zone gives them room.
    const wide = await splitterCentre();
    await page.mouse.move(wide.x, wide.y);
    await page.mouse.down();
    await page.mouse.move(wide.x - 250, wide.y, { steps: 6 });
    await page.mouse.up();
    const handle = page.locator('[data-zone-handle="0"]');
    const tracks = async () => (await visiblePanels(page)).map((p) => p.width);
    const [a0 = 0, b0 = 0] = await tracks();
    const box = await handle.boundingBox();
    if (box === null) fail('no zone handle');
    else {
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2 + 60, box.y + box.height / 2, { steps: 6 });
      await page.mouse.up();
    }
    const [a1 = 0, b1 = 0] = await tracks();
    if (Math.abs(a1 - (a0 + 60)) > 2 || Math.abs(b1 - (b0 - 60)) > 2) fail(`handle drag: ${a0}/${b0} -> ${a1}/${b1}`);
    await handle.focus();
    await handle.press('Home');
    await eventually(() => handle.getAttribute('aria-valuenow'), '50', 'handle value after Home');
    await handle.press('ArrowLeft');
    await eventually(() => handle.getAttribute('aria-valuenow'), '45', 'handle value after ArrowLeft');
    await handle.press('ArrowRight');
    await handle.press('ArrowRight');
    await eventually(() => handle.getAttribute('aria-valuenow'), '55', 'handle value after two ArrowRight');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * In a narrow window the list and the zone take turns: opening a note shows the zone; going back
 * to the list shows the shelf with the number of open panels; the shelf (click or an upward drag)
 * shows the zone again.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkNarrowShelf(context, origin) {
  const { page, assertClean } = await openWorkspace(context, origin, { width: 700, height: 640 });
  try {
    const shown = () =>
      page.evaluate(() => ({
        list: !(/** @type {HTMLElement} */ (document.querySelector('[data-testid="list-pane"]')).hidden),
        zone:
          document.querySelector('[data-testid="zone-pane"]') !== null &&
          !(/** @type {HTMLElement} */ (document.querySelector('[data-testid="zone-pane"]')).hidden),
        shelf: document.querySelector('[data-testid="narrow-shelf"]')?.getAttribute('aria-label') ?? null,
        iconOnly: document.querySelector('[data-testid="sidebar"]')?.hasAttribute('data-icon-only') ?? null,
      }));
    await eventually(() => shown(), { list: true, zone: false, shelf: null, iconOnly: true }, 'before a note is open');
    await writeNewNote(page, 'Narrow', 'note');
    await eventually(() => shown(), { list: false, zone: true, shelf: null, iconOnly: true }, 'after opening a note');
    await page.click('[data-nav-item="notes"]');
    await eventually(() => shown(), { list: true, zone: false, shelf: 'Open panels — 1', iconOnly: true }, 'back at the list');
    await waitForTitles(page, ['Narrow']);
    await page.click('[data-testid="narrow-shelf"]');
    await eventually(async () => (await shown()).zone, true, 'the shelf shows the zone');
    await page.click('[data-nav-item="notes"]');
    const shelf = await page.locator('[data-testid="narrow-shelf"]').boundingBox();
    if (shelf === null) fail('no shelf');
    else {
      await page.mouse.move(shelf.x + shelf.width / 2, shelf.y + shelf.height / 2);
      await page.mouse.down();
      await page.mouse.move(shelf.x + shelf.width / 2, shelf.y + shelf.height / 2 - 40, { steps: 5 });
      await page.mouse.up();
    }
    await eventually(async () => (await shown()).zone, true, 'an upward drag on the shelf shows the zone');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * With one note open at 1100×720, the card grid gives the zone the width its cards do not use
 * (the list keeps its smallest width, 398 px), while a list of rows leaves the zone 40 %.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkGridGivesZoneSpareWidth(context, origin) {
  /** @type {Array<['grid' | 'list', number, number]>} */
  const cases = [
    ['grid', 398, 399],
    ['list', 473, 324],
  ];
  for (const [mode, list, zone] of cases) {
    const { page, assertClean } = await openWorkspace(context, origin, { width: 1100, height: 720 }, mode);
    try {
      await writeNewNote(page, 'Wide', 'body');
      const widths = () =>
        page.evaluate(() =>
          ['list-pane', 'zone-pane'].map((id) =>
            Math.round(document.querySelector(`[data-testid="${id}"]`)?.getBoundingClientRect().width ?? -1),
          ),
        );
      await eventually(widths, [list, zone], `${mode}: the list's and the zone's widths`);
      assertClean();
    } finally {
      await page.close();
    }
  }
}
