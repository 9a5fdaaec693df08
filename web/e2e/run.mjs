// Browser test of the built pages. Builds them into a temporary folder (or takes a built folder
// with --dist <folder>), serves them on 127.0.0.1 with the host's content-security policy and
// checks them in Debian's headless chromium. Exits non-zero when any check fails.
//
//   node e2e/run.mjs [--dist <folder>]
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { checkDevDatabase, checkSettingReachesOtherPage, checkSettingsPersist, checkThemeAndFonts } from './devMode.mjs';
import { DEV_MODE_CONTENT_SECURITY_POLICY, serveStatic } from './server.mjs';

const WEB_ROOT = fileURLToPath(new URL('..', import.meta.url));
const CHROMIUM = process.env['KELPA_CHROMIUM'] ?? '/usr/bin/chromium';
// Playwright adds --headless and --no-sandbox itself (headless, no chromium sandbox).
const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
const WAIT_MS = 15_000;
const WATCHDOG_MS = 240_000;

/**
 * @typedef {{ name: string, url: string, label: string, kind: string | null, hostLabel?: string }} PageCase
 * @type {PageCase[]}
 */
const PAGE_CASES = [
  { name: 'main window', url: '/index.html', label: 'browser', kind: 'main' },
  { name: 'site root is the main window', url: '/', label: 'browser', kind: 'main' },
  { name: 'note window', url: '/index.html?note=abc', label: 'browser', kind: 'note' },
  { name: 'drawing window', url: '/index.html?drawing=d1', label: 'browser', kind: 'drawing' },
  { name: 'note wins over drawing', url: '/index.html?drawing=d1&note=abc', label: 'browser', kind: 'note' },
  { name: 'capture window', url: '/capture.html', label: 'browser', kind: null },
  { name: 'label from the host', url: '/index.html?note=abc', label: 'note-abc', kind: 'note', hostLabel: 'note-abc' },
  { name: 'capture label from the host', url: '/capture.html', label: 'capture', kind: null, hostLabel: 'capture' },
];

/** @param {string} message */
function fail(message) {
  throw new Error(message);
}

/** @param {string} outDir */
function build(outDir) {
  const vite = path.join(WEB_ROOT, 'node_modules', 'vite', 'bin', 'vite.js');
  const result = spawnSync(process.execPath, [vite, 'build', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: WEB_ROOT,
    stdio: 'inherit',
    timeout: 300_000,
  });
  if (result.status !== 0) fail(`vite build failed (${result.error?.message ?? `exit ${result.status}`})`);
}

/** The pages may load scripts only from files: the host's policy blocks inline ones. */
async function checkNoInlineScripts(/** @type {string} */ dist) {
  for (const page of ['index.html', 'capture.html']) {
    const html = await readFile(path.join(dist, page), 'utf8');
    for (const match of html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/gi)) {
      const [, attributes = '', body = ''] = match;
      if (!/\bsrc\s*=/.test(attributes) || body.trim() !== '') fail(`${page} has an inline script: ${match[0].slice(0, 120)}`);
    }
    if (/\son[a-z]+\s*=/i.test(html)) fail(`${page} has an inline event handler`);
    if (!/<script\b[^>]*\bsrc=/.test(html)) fail(`${page} loads no script`);
  }
}

/**
 * Opens a page, waits for the React boot and answers what it shows, failing on any console
 * error, page error or failed request.
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 * @param {PageCase} pageCase
 */
async function checkPage(context, origin, pageCase) {
  const page = await context.newPage();
  /** @type {string[]} */
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  try {
    if (pageCase.hostLabel !== undefined) {
      // What the host does before page scripts run.
      await page.addInitScript((label) => {
        Object.defineProperty(window, '__KELPA__', { value: Object.freeze({ windowLabel: label, platform: 'linux' }) });
      }, pageCase.hostLabel);
    }
    await page.goto(origin + pageCase.url, { waitUntil: 'load' });
    await page
      .waitForFunction(() => document.querySelector('[data-testid="boot-status"]')?.textContent === 'loaded', null, {
        timeout: WAIT_MS,
      })
      .catch(() => fail(`boot-status never became "loaded"${problems.length ? `; ${problems.join('; ')}` : ''}`));
    const shown = await page.evaluate(() => {
      const text = (/** @type {string} */ id) => document.querySelector(`[data-testid="${id}"]`)?.textContent ?? null;
      return { heading: document.querySelector('h1')?.textContent ?? null, label: text('window-label'), kind: text('window-kind') };
    });
    const expected = { heading: 'Kelpa', label: pageCase.label, kind: pageCase.kind };
    if (JSON.stringify(shown) !== JSON.stringify(expected)) {
      fail(`shows ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
    }
    if (problems.length > 0) fail(problems.join('; '));
  } finally {
    await page.close();
  }
}

/**
 * @param {import('playwright-core').BrowserContext} context
 * @param {string} origin
 */
async function checkFavicon(context, origin) {
  const page = await context.newPage();
  try {
    await page.goto(`${origin}/capture.html`);
    const size = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const image = new Image();
          image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
          image.onerror = () => resolve('not decodable');
          image.src = '/favicon.ico';
        }),
    );
    if (size !== '32x32' && size !== '16x16') fail(`favicon.ico: ${size}`);
  } finally {
    await page.close();
  }
}

async function main() {
  const { values } = parseArgs({ options: { dist: { type: 'string' } } });
  const temporary = await mkdtemp(path.join(os.tmpdir(), 'kelpa-e2e-'));
  /** @type {Array<() => Promise<unknown>>} */
  const cleanups = [() => rm(temporary, { recursive: true, force: true })];
  /** @type {Array<[string, Error | null]>} */
  const results = [];
  const check = async (/** @type {string} */ name, /** @type {() => Promise<void>} */ body) => {
    try {
      await body();
      results.push([name, null]);
      console.log(`ok - ${name}`);
    } catch (err) {
      const error = err instanceof Error ? err : new Error(String(err));
      results.push([name, error]);
      console.log(`FAIL - ${name}\n    ${error.message}`);
    }
  };

  try {
    let dist;
    if (values.dist !== undefined) {
      dist = path.resolve(values.dist);
      if (!(await stat(path.join(dist, 'index.html')).catch(() => null))) fail(`${dist} holds no built pages`);
    } else {
      dist = path.join(temporary, 'dist');
      build(dist);
    }
    await check('pages have no inline scripts', () => checkNoInlineScripts(dist));

    const server = await serveStatic(dist);
    cleanups.unshift(server.close);
    const context = await chromium.launchPersistentContext(path.join(temporary, 'profile'), {
      executablePath: CHROMIUM,
      headless: true,
      args: CHROMIUM_ARGS,
      timeout: 60_000,
    });
    cleanups.unshift(() => context.close());

    for (const pageCase of PAGE_CASES) {
      await check(`${pageCase.name} (${pageCase.url})`, () => checkPage(context, server.origin, pageCase));
    }
    await check('favicon.ico decodes', () => checkFavicon(context, server.origin));
    await check('theme and bundled fonts', () => checkThemeAndFonts(context, server.origin));

    const devServer = await serveStatic(dist, { contentSecurityPolicy: DEV_MODE_CONTENT_SECURITY_POLICY });
    cleanups.unshift(devServer.close);
    await check('dev mode: statements on the WebAssembly database', () => checkDevDatabase(context, devServer.origin));
    await check('dev mode: settings outlive a reload', () => checkSettingsPersist(context, devServer.origin));
    await check('dev mode: a setting reaches another page', () => checkSettingReachesOtherPage(context, devServer.origin));
  } catch (err) {
    results.push(['setup', err instanceof Error ? err : new Error(String(err))]);
    console.log(`FAIL - setup\n    ${err instanceof Error ? err.message : String(err)}`);
  } finally {
    for (const cleanup of cleanups) await cleanup().catch(() => {});
  }

  const failed = results.filter(([, error]) => error !== null).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

const watchdog = setTimeout(() => {
  console.log(`FAIL - browser test still running after ${WATCHDOG_MS / 1000} s`);
  process.exit(1);
}, WATCHDOG_MS);
watchdog.unref();
process.exitCode = await main();
