// Browser test of the built pages. Builds them into a temporary folder (or takes a built folder
// with --dist <folder>), serves them on 127.0.0.1 with the host's content-security policy and
// checks them in Debian's headless chromium. Exits non-zero when any check fails.
//
//   node e2e/run.mjs [--dist <folder>] [--only <part of a check's name>]
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { checkDevDatabase, checkSettingReachesOtherPage, checkSettingsPersist, checkThemeAndFonts } from './devMode.mjs';
import {
  checkGridGivesZoneSpareWidth,
  checkNarrowShelf,
  checkNewNoteIsListed,
  checkSplitterAndHandles,
  checkTwoPanels,
  checkUntouchedNoteLeavesNoCard,
} from './workspace.mjs';
import {
  checkBatchOpenGuard,
  checkBulkDeleteTrashAndRestore,
  checkEmptyTrashNarrowed,
  checkOpenPlaceCloseAll,
  checkPinAndBulkPin,
  checkPinnedDrag,
  checkPinnedDragFollowsPointer,
  checkPlaceActionsWhole,
  checkShiftRange,
  checkTagsAndColorPopover,
  checkTitleOrderDisablesGrouping,
} from './notesPlace.mjs';
import { checkGivenWayLeavesNoRoom, checkSearchPlaceholderWhole } from './placeBar.mjs';
import { checkFindGoesToThePanel, checkInputMenuCopyPaste, checkMountLimit, checkSplitAndBack } from './panels.mjs';
import { DEV_MODE_CONTENT_SECURITY_POLICY, serveStatic } from './server.mjs';
import {
  checkCalloutAndMarkerHiding,
  checkCompositionKeepsMarkers,
  checkFormattingBarAndRussianLayout,
  checkHighlightCoversItsText,
  checkMarkupScreenshots,
  checkTableAlignment,
} from './editorFormatting.mjs';
import {
  checkDragPills,
  checkOverflowArrowsAndClosing,
  checkTabMenu,
  checkTabsOffAsksToCollapse,
  checkTabsOnAndMiddleClick,
} from './tabs.mjs';
import { checkColourNamedOcean, checkTagMergeAndDelete, checkTagPinnedInSidebar } from './tags.mjs';
import { checkCompositionEditor, checkHashTagSearch, checkSaveAsAndPinnedFilter, checkScopeAllOpensOnIncludeArchive } from './filters.mjs';
import { checkHomonymPick, checkLinkCompletionFollowAndRepair, checkTagAndTaskCompletion } from './editorLinks.mjs';
import {
  checkEditorColourSwitches,
  checkLanguageSwitchAppliesAtOnce,
  checkPinShowsOnProfile,
  checkSettingsSearch,
  checkShortcutRecorder,
} from './settings.mjs';
import {
  checkBlankWithoutSource,
  checkCopyCommitsNothing,
  checkDiscardDialog,
  checkEscapePastToolbarTooltip as checkOverlayEscapePastTooltip,
  checkFailedSaveIsRetried,
  checkOverlayLooks,
  checkRegionHandles,
  checkRegionMinimum,
  checkSaveOnceAndHandoff,
  checkStyleControls,
  checkUnreadableBackdropAfterSave,
  checkUnreadableFrame,
} from './captureOverlay.mjs';
import {
  buildHarness,
  checkCanvasKeyEndsGesture,
  checkCanvasSelectMoveResize,
  checkCanvasTextAndKeys,
  checkCanvasTools,
  checkCanvasTouchAndOutside,
} from './annotationCanvas.mjs';
import {
  checkAttachPickerCreatesNote,
  checkClearDoneAndRestoreFromTrash,
  checkMentionAndProgress,
  checkNoteTaskSelection,
  checkTasksSwitchedOff,
  checkTrashedTasksBulkPurge,
} from './noteTasks.mjs';
import { checkDialogSurfaceMatchesMenus, checkFittedDrawingDoesNotScroll, checkSegmentsCentred } from './alignment.mjs';
import {
  checkEscapePastToolbarTooltip,
  checkGalleryZoomKeys,
  checkNewDrawingSaved,
  checkRenamePinTrashRestore,
  checkTagsAndColourFromTheMenu,
} from './drawings.mjs';
import {
  checkAddAndDelayedDone,
  checkClearDoneThroughTrash,
  checkEmptyCategorySwitch,
  checkPinnedDragAndKeyboard,
  checkRenameInPlace,
  checkRowActionsOnHover,
} from './tasks.mjs';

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
// A step (the build, a check) that has not ended after this long hangs. It is armed again at every
// step, so a busy machine that runs every check slower is still seen through to the end.
const WATCHDOG_MS = 600_000;

/**
 * The pages as each window loads them: `shows` is what the page must show once it has booted.
 * @typedef {{ name: string, url: string, shows: 'app-shell' | 'capture', hostLabel?: string }} PageCase
 * @type {PageCase[]}
 */
const PAGE_CASES = [
  { name: 'main window', url: '/index.html', shows: 'app-shell' },
  { name: 'site root is the main window', url: '/', shows: 'app-shell' },
  { name: 'capture window', url: '/capture.html', shows: 'capture' },
  { name: 'capture label from the host', url: '/capture.html', shows: 'capture', hostLabel: 'capture' },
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
 * Opens a page, waits for its boot and checks what it shows, failing on any console error, page
 * error or failed request.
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
    if (pageCase.shows === 'app-shell') {
      await page
        .waitForFunction(
          () => document.documentElement.dataset['kelpaBoot'] === 'ready' && document.querySelector('[data-testid="app-shell"]') !== null,
          null,
          {
            timeout: WAIT_MS,
          },
        )
        .catch(() => fail(`the workspace never showed${problems.length ? `; ${problems.join('; ')}` : ''}`));
      const shown = await page.evaluate(() => ({
        fallbackHidden: document.getElementById('boot-fallback')?.hidden ?? null,
        place: document.querySelector('[data-testid="place-frame"]') !== null,
        emptyState: document.querySelector('[data-place-status-page]') !== null,
      }));
      if (JSON.stringify(shown) !== JSON.stringify({ fallbackHidden: true, place: true, emptyState: true }))
        fail(`shows ${JSON.stringify(shown)}`);
    } else {
      // Without a frame path the capture page is a black window and nothing else.
      await page
        .waitForFunction(() => document.querySelector('[data-capture-page="blank"]') !== null, null, { timeout: WAIT_MS })
        .catch(() => fail(`the capture page never rendered${problems.length ? `; ${problems.join('; ')}` : ''}`));
      const text = await page.evaluate(() => document.body.innerText.trim());
      if (text !== '') fail(`the blank capture page shows ${JSON.stringify(text)}`);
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
  const { values } = parseArgs({ options: { dist: { type: 'string' }, only: { type: 'string' } } });
  const temporary = await mkdtemp(path.join(os.tmpdir(), 'kelpa-e2e-'));
  /** @type {Array<() => Promise<unknown>>} */
  const cleanups = [() => rm(temporary, { recursive: true, force: true })];
  /** @type {Array<[string, Error | null]>} */
  const results = [];
  const check = async (/** @type {string} */ name, /** @type {() => Promise<void>} */ body) => {
    if (values.only !== undefined && !name.includes(values.only)) return;
    watchdog.refresh();
    step = name;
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

    // Every page of index.html opens the database, which in a plain browser is the WebAssembly
    // build: those pages need the development-mode policy; the capture page gets the host's own.
    const devServer = await serveStatic(dist, { contentSecurityPolicy: DEV_MODE_CONTENT_SECURITY_POLICY });
    cleanups.unshift(devServer.close);
    for (const pageCase of PAGE_CASES) {
      const origin = pageCase.shows === 'capture' ? server.origin : devServer.origin;
      await check(`${pageCase.name} (${pageCase.url})`, () => checkPage(context, origin, pageCase));
    }
    await check('favicon.ico decodes', () => checkFavicon(context, server.origin));
    await check('capture overlay: without a frame path only black', () => checkBlankWithoutSource(context, server.origin));
    await check('capture overlay: a 7×300 region is refused in red, 8×8 accepted', () => checkRegionMinimum(context, server.origin));
    await check('capture overlay: region handles flip and stay on the frame', () => checkRegionHandles(context, server.origin));
    await check('capture overlay: Save twice commits once; hand-off', () => checkSaveOnceAndHandoff(context, server.origin));
    await check('capture overlay: a failed save can be tried again', () => checkFailedSaveIsRetried(context, server.origin));
    await check('capture overlay: a backdrop that cannot be read back is not copied', () =>
      checkUnreadableBackdropAfterSave(context, server.origin),
    );
    await check('capture overlay: colour, size and halo of a selected shape', () => checkStyleControls(context, server.origin));
    await check('capture overlay: Copy commits nothing and deletes the frame', () => checkCopyCommitsNothing(context, server.origin));
    await check('capture overlay: Escape and the discard dialog', () => checkDiscardDialog(context, server.origin));
    await check('capture overlay: one Escape past an open toolbar tooltip', () => checkOverlayEscapePastTooltip(context, server.origin));
    await check('capture overlay: an unreadable frame closes the overlay', () => checkUnreadableFrame(context, server.origin));
    await check('capture overlay: light, dark and high contrast', () => checkOverlayLooks(context, server.origin));
    await check('theme and bundled fonts', () => checkThemeAndFonts(context, server.origin));

    await check('dev mode: statements on the WebAssembly database', () => checkDevDatabase(context, devServer.origin));
    await check('dev mode: settings outlive a reload', () => checkSettingsPersist(context, devServer.origin));
    await check('dev mode: a setting reaches another page', () => checkSettingReachesOtherPage(context, devServer.origin));
    await check('workspace: a new note with a title and a body is listed', () => checkNewNoteIsListed(context, devServer.origin));
    await check('workspace: an untouched new note leaves no row', () => checkUntouchedNoteLeavesNoCard(context, devServer.origin));
    await check('workspace: two panels side by side', () => checkTwoPanels(context, devServer.origin));
    await check('workspace: the card grid gives its spare width to the zone', () =>
      checkGridGivesZoneSpareWidth(context, devServer.origin),
    );
    await check('workspace: the splitter and the zone handles', () => checkSplitterAndHandles(context, devServer.origin));
    await check('workspace: the narrow window shelf', () => checkNarrowShelf(context, devServer.origin));
    await check('panels: Ctrl+\\ opens an empty panel, Alt+Left goes back', () => checkSplitAndBack(context, devServer.origin));
    await check('panels: with the limit 4 and five tabs only four editors are mounted', () => checkMountLimit(context, devServer.origin));
    await check('panels: Ctrl+F opens the panel’s find, else the list’s search', () => checkFindGoesToThePanel(context, devServer.origin));
    await check('panels: the text menu copies and pastes', () => checkInputMenuCopyPaste(context, devServer.origin));
    await check('editor: complete, follow and repair a wiki link', () => checkLinkCompletionFollowAndRepair(context, devServer.origin));
    await check('editor: tag and task completion', () => checkTagAndTaskCompletion(context, devServer.origin));
    await check('editor: a homonym picked in the completion', () => checkHomonymPick(context, devServer.origin));
    await check('editor: callout names and hidden markers', () => checkCalloutAndMarkerHiding(context, devServer.origin));
    await check('editor: a highlight covers its whole text', () => checkHighlightCoversItsText(context, devServer.origin));
    await check('editor: the formatting bar and Ctrl+B on a Russian layout', () =>
      checkFormattingBarAndRussianLayout(context, devServer.origin),
    );
    await check('editor: markup in light English and dark Russian', () => checkMarkupScreenshots(context, devServer.origin));
    await check('editor: tables align while they fit the panel', () => checkTableAlignment(context, devServer.origin));
    await check('editor: input-method composition beside hidden marks', () => checkCompositionKeepsMarkers(context, devServer.origin));
    await check('notes place: pin, then Ctrl+click two notes and pin them in bulk', () => checkPinAndBulkPin(context, devServer.origin));
    await check('notes place: Shift ranges follow the display order', () => checkShiftRange(context, devServer.origin));
    await check('notes place: drag the pinned order, not while a query is typed', () => checkPinnedDrag(context, devServer.origin));
    await check('notes place: the dragged pinned card follows the pointer', () => checkPinnedDragFollowsPointer(context, devServer.origin));
    await check('places: the trash and open place actions are whole at 1100×720', () => checkPlaceActionsWhole(context, devServer.origin));
    await check('top bar: the search placeholder shows whole or the field folds', () =>
      checkSearchPlaceholderWhole(context, devServer.origin),
    );
    await check('top bar: what gave way leaves no room between the tools', () => checkGivenWayLeavesNoRoom(context, devServer.origin));
    await check('notes place: order by title turns grouping off', () => checkTitleOrderDisablesGrouping(context, devServer.origin));
    await check('notes place: the colour and tags popover', () => checkTagsAndColorPopover(context, devServer.origin));
    await check('notes place: opening many at once asks first', () => checkBatchOpenGuard(context, devServer.origin));
    await check('open place: close all with its scope tiles', () => checkOpenPlaceCloseAll(context, devServer.origin));
    await check('trash: bulk delete, the read-only banner and restore', () => checkBulkDeleteTrashAndRestore(context, devServer.origin));
    await check('trash: emptying narrowed by a search deletes only what is listed', () =>
      checkEmptyTrashNarrowed(context, devServer.origin),
    );
    await check('settings: the search', () => checkSettingsSearch(context, devServer.origin));
    await check('settings: a pinned item shows on the profile page', () => checkPinShowsOnProfile(context, devServer.origin));
    await check('settings: switching to English applies at once', () => checkLanguageSwitchAppliesAtOnce(context, devServer.origin));
    await check('settings: the shortcut recorder', () => checkShortcutRecorder(context, devServer.origin));
    await check('settings: the window colour follows the editor colour', () => checkEditorColourSwitches(context, devServer.origin));

    // Component checks on harness pages built from e2e/harness, served with the host's policy.
    /** @type {Array<[string, (origin: string) => Promise<void>]>} */
    const harnessChecks = [
      ['annotation canvas: every tool, Shift, presets at scale 2 and undo', (o) => checkCanvasTools(context, o)],
      ['annotation canvas: select, move in one frame per update, resize, delete', (o) => checkCanvasSelectMoveResize(context, o)],
      ['annotation canvas: a second finger, the wheel guard, shapes outside', (o) => checkCanvasTouchAndOutside(context, o)],
      ['annotation canvas: text fields and the key order', (o) => checkCanvasTextAndKeys(context, o)],
      ['annotation canvas: a key during a drag ends the shape first', (o) => checkCanvasKeyEndsGesture(context, o)],
    ];
    if (harnessChecks.some(([name]) => values.only === undefined || name.includes(values.only))) {
      const harness = path.join(temporary, 'harness');
      buildHarness(harness);
      const harnessServer = await serveStatic(harness);
      cleanups.unshift(harnessServer.close);
      for (const [name, body] of harnessChecks) await check(name, () => body(harnessServer.origin));
    }
    await check('note tasks: "@" creates a task, done clicks commit after their delay', () =>
      checkMentionAndProgress(context, devServer.origin),
    );
    await check('note tasks: cleared done tasks come back from the trash', () =>
      checkClearDoneAndRestoreFromTrash(context, devServer.origin),
    );
    await check('note tasks: the attach picker creates and opens a note', () => checkAttachPickerCreatesNote(context, devServer.origin));
    await check('alignment: segment texts and icons are centred', () => checkSegmentsCentred(context, devServer.origin));
    await check('alignment: a drawing at the fit does not scroll', () => checkFittedDrawingDoesNotScroll(context, devServer.origin));
    await check('alignment: dialogs share the menus’ surface in the dark scheme', () =>
      checkDialogSurfaceMatchesMenus(context, devServer.origin),
    );
    await check('note tasks: a selection marks tasks done from the bulk bar', () => checkNoteTaskSelection(context, devServer.origin));
    await check('note tasks: switched off, no Tasks page, no tasks view, no "@" task', () =>
      checkTasksSwitchedOff(context, devServer.origin),
    );
    await check('note tasks: trashed tasks purged in bulk from the trash', () => checkTrashedTasksBulkPurge(context, devServer.origin));
    await check('tasks page: add a task, a delayed done click, two quick clicks', () => checkAddAndDelayedDone(context, devServer.origin));
    await check('tasks page: clear done, then restore from the trash', () => checkClearDoneThroughTrash(context, devServer.origin));
    await check('tasks page: rename in place, an emptied rename keeps the text', () => checkRenameInPlace(context, devServer.origin));
    await check('tasks page: row buttons built on hover, in a room held for them', () => checkRowActionsOnHover(context, devServer.origin));
    await check('tasks page: pin in bulk, drag the pinned order, the keyboard cursor', () =>
      checkPinnedDragAndKeyboard(context, devServer.origin),
    );
    await check('tasks: only an empty category other than the current one is disabled', () =>
      checkEmptyCategorySwitch(context, devServer.origin),
    );
    await check('drawings: "+" opens edit mode, a saved rectangle is read back', () => checkNewDrawingSaved(context, devServer.origin));
    await check('drawings: one Escape leaves fullscreen past an open toolbar tooltip', () =>
      checkEscapePastToolbarTooltip(context, devServer.origin),
    );
    await check('drawings: the card menu gives tags and a colour', () => checkTagsAndColourFromTheMenu(context, devServer.origin));
    await check('drawings: rename, pin, trash and restore from the card menu', () => checkRenamePinTrashRestore(context, devServer.origin));
    await check('drawings: gallery zoom by keys', () => checkGalleryZoomKeys(context, devServer.origin));
    await check('tags: a tag from "#work" pinned in the sidebar narrows the list', () =>
      checkTagPinnedInSidebar(context, devServer.origin),
    );
    await check('tags: rename into another tag merges, delete tells where it is used', () =>
      checkTagMergeAndDelete(context, devServer.origin),
    );
    await check('colours: a colour named "Ocean" in the sidebar and the chips', () => checkColourNamedOcean(context, devServer.origin));
    await check('filters: "#wo" in the search applies the tag with Enter', () => checkHashTagSearch(context, devServer.origin));
    await check('filters: "All notes — N" opens the panel on the include-archive chip', () =>
      checkScopeAllOpensOnIncludeArchive(context, devServer.origin),
    );
    await check('filters: save as refuses a name taken in another case; a pinned filter, its changed dot and Save', () =>
      checkSaveAsAndPinnedFilter(context, devServer.origin),
    );
    await check('filters: edited conditions show in the place at once', () => checkCompositionEditor(context, devServer.origin));
    await check('tabs: switched on in Settings, three notes as tabs, a middle click closes', () =>
      checkTabsOnAndMiddleClick(context, devServer.origin),
    );
    await check('tabs: a pill dragged two places, into a panel body and into another strip', () =>
      checkDragPills(context, devServer.origin),
    );
    await check('tabs: the tab menu moves and closes', () => checkTabMenu(context, devServer.origin));
    await check('tabs: overflow arrows, and closing a pill keeps its neighbour in place', () =>
      checkOverflowArrowsAndClosing(context, devServer.origin),
    );
    await check('tabs: switching tabs off with background tabs asks "Collapse tabs?"', () =>
      checkTabsOffAsksToCollapse(context, devServer.origin),
    );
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

let step = 'setup';
const watchdog = setTimeout(() => {
  console.log(`FAIL - ${step}: still running after ${WATCHDOG_MS / 1000} s`);
  process.exit(1);
}, WATCHDOG_MS);
watchdog.unref();
process.exitCode = await main();
