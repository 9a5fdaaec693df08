// Browser checks of the platform layer in the browser development mode: the SQLite WebAssembly
// database, settings that outlive a reload and reach other pages, and the theme with its bundled
// fonts. Each check opens the built pages and fails on any console error or failed request.

const WAIT_MS = 15_000;

/** @param {string} message */
function fail(message) {
  throw new Error(message);
}

/**
 * Opens `url`, waits for the page's development handle and answers the page with a function that
 * throws when the page logged an error or a request failed.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} url
 */
async function openDevPage(context, url) {
  const page = await context.newPage();
  /** @type {string[]} */
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // A reload aborts the requests still on their way (fonts, say); those are no failures.
  page.on('requestfailed', (r) => {
    if (r.failure()?.errorText !== 'net::ERR_ABORTED') problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.goto(url, { waitUntil: 'load' });
  await page
    .waitForFunction(() => window.__kelpaDev !== undefined, null, { timeout: WAIT_MS })
    .catch(() => fail(`no development handle${problems.length ? `; ${problems.join('; ')}` : ''}`));
  const assertClean = () => {
    if (problems.length > 0) fail(problems.join('; '));
  };
  return { page, assertClean };
}

/**
 * @param {unknown} actual
 * @param {unknown} expected
 * @param {string} what
 */
function expectEqual(actual, expected, what) {
  if (JSON.stringify(actual) !== JSON.stringify(expected)) {
    fail(`${what}: got ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  }
}

/**
 * Statements on the in-memory WebAssembly database: FTS5 with the trigram tokenizer, the JSON
 * functions, boolean parameters, and a second transaction that waits for the first.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkDevDatabase(context, origin) {
  const { page, assertClean } = await openDevPage(context, `${origin}/index.html`);
  try {
    const result = await page.evaluate(async () => {
      const adapter = /** @type {NonNullable<Window['__kelpaDev']>} */ (window.__kelpaDev).adapter;
      /** @type {string[]} */
      const order = [];
      let early = '';
      await adapter.select('SELECT 1').catch((/** @type {Error} */ e) => (early = e.message));
      await adapter.openDatabase();
      await adapter.openDatabase(); // a second call changes nothing
      await adapter.execute("CREATE VIRTUAL TABLE notes_fts USING fts5(body, tokenize = 'trigram')");
      const inserted = await adapter.execute('INSERT INTO notes_fts (body) VALUES (?)', ['Заметка о погоде в горах']);
      const rows = await adapter.select(
        "SELECT body, json_object('flag', ?, 'tags', json_array('a', 'b')) AS extra FROM notes_fts WHERE notes_fts MATCH ?",
        [true, 'пого'],
      );
      const first = await adapter.beginTransaction();
      const second = adapter.beginTransaction().then((handle) => {
        order.push('second began');
        return handle;
      });
      await adapter.executeInTransaction(first, 'CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT)');
      await adapter.executeInTransaction(first, "INSERT INTO meta VALUES ('schema_version', '6')");
      // The adapter waits on nothing but its own lock: one turn of the event loop runs whatever it could.
      await new Promise((resolve) => setTimeout(resolve, 0));
      order.push('first commits');
      await adapter.commitTransaction(first);
      const secondHandle = await second;
      await adapter.executeInTransaction(secondHandle, "INSERT INTO meta VALUES ('x', 'y')");
      await adapter.rollbackTransaction(secondHandle);
      const meta = await adapter.select('SELECT key, value FROM meta ORDER BY key');
      return { early, inserted, rows, order, handles: [first, secondHandle], meta };
    });
    expectEqual(result.early, 'SqlJsPlatformAdapter: call openDatabase() before issuing queries', 'statement before openDatabase');
    expectEqual(result.inserted, { rowsAffected: 1, lastInsertId: 1 }, 'insert result');
    expectEqual(result.rows, [{ body: 'Заметка о погоде в горах', extra: '{"flag":1,"tags":["a","b"]}' }], 'trigram match with JSON');
    expectEqual(result.order, ['first commits', 'second began'], 'transaction order');
    expectEqual(result.handles, [1, 2], 'transaction handles');
    expectEqual(result.meta, [{ key: 'schema_version', value: '6' }], 'committed and rolled-back rows');
    assertClean();
  } finally {
    await page.close();
  }
}

/**
 * A setting and the language written in one page are there after a reload; the language applies
 * to the reloaded page.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSettingsPersist(context, origin) {
  const { page, assertClean } = await openDevPage(context, `${origin}/index.html`);
  try {
    const before = await page.evaluate(async () => {
      const dev = /** @type {NonNullable<Window['__kelpaDev']>} */ (window.__kelpaDev);
      const { settings, adapter } = dev;
      const initial = {
        lang: document.documentElement.lang,
        maxWindows: settings.maxSatelliteWindowsSetting.get(adapter),
        text: dev.i18n.t('nav.notes'),
      };
      settings.maxSatelliteWindowsSetting.set(adapter, 999);
      settings.notesOrderSetting.set(adapter, { sortBy: 'title', sortDirection: 'asc', groupBy: 'month' });
      await dev.changeLanguage('en');
      return initial;
    });
    expectEqual(before, { lang: 'ru', maxWindows: 10, text: 'Заметки' }, 'first start');
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.__kelpaDev !== undefined, null, { timeout: WAIT_MS });
    const after = await page.evaluate(() => {
      const dev = /** @type {NonNullable<Window['__kelpaDev']>} */ (window.__kelpaDev);
      const { settings, adapter } = dev;
      return {
        lang: document.documentElement.lang,
        maxWindows: settings.maxSatelliteWindowsSetting.get(adapter),
        stored: adapter.getSetting('kelpa:max-satellite-windows'),
        order: settings.notesOrderSetting.get(adapter),
        text: dev.i18n.t('nav.notes'),
      };
    });
    expectEqual(
      after,
      {
        lang: 'en',
        maxWindows: 50,
        stored: '50',
        order: { sortBy: 'title', sortDirection: 'asc', groupBy: 'month' },
        text: 'Notes',
      },
      'after a reload',
    );
    assertClean();
  } finally {
    await page.evaluate(() => window.localStorage.clear()).catch(() => {});
    await page.close();
  }
}

/**
 * A setting written in one page raises its subscribers in another page (through the storage
 * event) and in the writing page (through the custom change event).
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkSettingReachesOtherPage(context, origin) {
  const writer = await openDevPage(context, `${origin}/index.html`);
  const reader = await openDevPage(context, `${origin}/index.html?note=abc`);
  try {
    const subscribe = () => {
      const { settings, adapter } = /** @type {NonNullable<Window['__kelpaDev']>} */ (window.__kelpaDev);
      /** @type {boolean[]} */
      const seen = [];
      Object.assign(window, { __seen: seen });
      settings.tabsEnabledSetting.subscribe(() => seen.push(settings.tabsEnabledSetting.get(adapter)));
    };
    await reader.page.evaluate(subscribe);
    await writer.page.evaluate(subscribe);
    await writer.page.evaluate(() => {
      const { settings, adapter } = /** @type {NonNullable<Window['__kelpaDev']>} */ (window.__kelpaDev);
      settings.tabsEnabledSetting.set(adapter, true);
    });
    await reader.page
      .waitForFunction(() => /** @type {{ __seen?: boolean[] }} */ (/** @type {unknown} */ (window)).__seen?.length === 1, null, {
        timeout: WAIT_MS,
      })
      .catch(() => fail('the other page never heard of the change'));
    const seen = async (/** @type {import('playwright-core').Page} */ p) =>
      p.evaluate(() => /** @type {{ __seen?: boolean[] }} */ (/** @type {unknown} */ (window)).__seen);
    expectEqual(await seen(reader.page), [true], 'other page');
    expectEqual(await seen(writer.page), [true], 'writing page');
    writer.assertClean();
    reader.assertClean();
  } finally {
    await writer.page.evaluate(() => window.localStorage.clear()).catch(() => {});
    await writer.page.close();
    await reader.page.close();
  }
}

/**
 * Under the host's own policy: the theme's custom properties are published, and the text and icon
 * fonts load from the pages' own files.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
export async function checkThemeAndFonts(context, origin) {
  // The capture page: it shares the theme and fonts and needs no database, so it runs under the
  // host's own policy.
  const { page, assertClean } = await openDevPage(context, `${origin}/capture.html`);
  try {
    const shown = await page.evaluate(async () => {
      const style = getComputedStyle(document.documentElement);
      const loaded = async (/** @type {string} */ font, /** @type {string} */ text) => (await document.fonts.load(font, text)).length > 0;
      return {
        scheme: document.documentElement.getAttribute('data-mantine-color-scheme'),
        surface: style.getPropertyValue('--kelpa-surface').trim(),
        card: style.getPropertyValue('--kelpa-card-sky').trim(),
        focusRing: style.getPropertyValue('--kelpa-control-focus-ring').trim(),
        inter: await loaded('400 16px Inter', 'Заметки'),
        manrope: await loaded('800 16px Manrope', 'Kelpa'),
        icons: await loaded('16px "Kelpa Material Symbols"', '\ue14d'),
      };
    });
    expectEqual(
      shown,
      { scheme: 'light', surface: '#f4f3f7', card: '#ddedfb', focusRing: '2px', inter: true, manrope: true, icons: true },
      'theme',
    );
    assertClean();
  } finally {
    await page.close();
  }
}
