// The screen-capture road as a user walks it, on the real program under Xvfb and openbox: a second
// launch with --capture-screen steps the main window aside and shows the frozen screen in the
// overlay; xdotool drags a region and draws on it, then saves (Ctrl+S), copies (Ctrl+C) or leaves
// (Escape). What the user keeps is checked where it lands: the backdrop file against the painted
// pattern pixel for pixel, the drawing row in notes.db, the clipboard (xclip), the exported file,
// the frame gone from capture-tmp, and the main window back.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';
import { secondLaunch } from './lib/launch.mjs';
import { decodePng, pixelAt } from './lib/png.mjs';
import { paintPattern, patternPixel } from './lib/screen.mjs';
import { startXServer } from './lib/xserver.mjs';
import { HANG_MS } from './lib/wait.mjs';

// Xvfb's screen is 1600x1000 (run.sh), one monitor at (0, 0) and scale 1: overlay pixels are frame
// pixels are screen pixels. The pattern sits in the bottom-right corner, clear of the main window.
const SCREEN = { width: 1600, height: 1000 };
const PATTERN = { x: 1300, y: 800, width: 240, height: 150, seed: 17 };
// The region dragged out: inside the pattern, away from its edges.
const REGION = { x: 1320, y: 820, width: 180, height: 110 };

// The program under test, and the X display the helpers below talk to (the last test brings its
// own, without a window manager).
let app;
let main;
let db;
let display = process.env.DISPLAY;

async function startProgram(env = {}) {
  app = await App.start({ env: { XDG_SESSION_TYPE: 'x11', WAYLAND_DISPLAY: undefined, FLATPAK_ID: undefined, ...env } });
  await app.waitForBoot();
  main = await app.session.windowHandle();
  db = `sqlite:${app.home.appData}/notes.db`;
}

async function stopProgram() {
  await app?.stop();
  app?.cleanup();
}

before(() => startProgram());
after(() => stopProgram());

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xenv = () => ({ ...process.env, DISPLAY: display });
const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8', env: xenv() });

async function until(what, check, timeoutMs = HANG_MS) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

function visibleWindows(title) {
  const r = spawnSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { encoding: 'utf8', env: xenv() });
  return r.stdout.trim().split('\n').filter(Boolean);
}
const mainVisible = () => visibleWindows('Kelpa').length > 0;

function frames() {
  const dir = path.join(app.home.appData, 'capture-tmp');
  return existsSync(dir) ? readdirSync(dir).filter((n) => n.endsWith('.png')) : [];
}

async function drawings() {
  await app.session.switchTo(main);
  const r = await app.invoke('sql.select', {
    db,
    query: "SELECT id, d_width AS width, d_height AS height, d_has_backdrop AS backdrop, d_origin AS origin FROM entities WHERE kind = 'drawing' ORDER BY created_at",
  });
  assert.equal(r.ok, true, r.error);
  return r.value;
}

// The picture on the clipboard as PNG bytes, or null when it offers none.
function clipboardPng() {
  const targets = spawnSync('xclip', ['-selection', 'clipboard', '-t', 'TARGETS', '-o'], { encoding: 'utf8', env: xenv() });
  if (targets.status !== 0 || !targets.stdout.split('\n').includes('image/png')) return null;
  return execFileSync('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-o'], { env: xenv() });
}

// Puts text on the clipboard (from another program), so a test sees what replaces it.
function clipboardText(text) {
  spawnSync('xclip', ['-selection', 'clipboard', '-i', '-loops', '1'], { input: text, stdio: ['pipe', 'ignore', 'ignore'], env: xenv() });
}

function assertPatternCrop(image, region, what) {
  assert.equal(image.width, region.width, `${what}: width`);
  assert.equal(image.height, region.height, `${what}: height`);
  let wrong = 0;
  let first;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const got = pixelAt(image, x, y);
      const want = patternPixel(region.x - PATTERN.x + x, region.y - PATTERN.y + y, PATTERN.seed);
      if (got.join() !== want.join()) {
        wrong++;
        first ??= `(${x}, ${y}): ${got} instead of ${want}`;
      }
    }
  }
  assert.equal(wrong, 0, `${what}: ${wrong} pixels differ from the pattern, first ${first}`);
}

// Runs `kelpa --capture-screen` beside the running program and waits for the overlay to show the
// frame; answers its window handle, with the pattern gone from the screen again.
async function startCaptureBySecondLaunch() {
  const pattern = await paintPattern(PATTERN);
  const before = await app.session.windowHandles();
  const launched = await secondLaunch(app.home, ['--capture-screen']);
  assert.equal(launched.code, 0, launched.stderr);
  const overlay = await until('the overlay window', async () =>
    (await app.session.windowHandles()).find((h) => !before.includes(h)),
  );
  await app.session.switchTo(overlay);
  // The first moment the page is on the screen its icon glyphs are already drawable (the page's
  // face stays loaded as the page becomes visible).
  const iconsAtFirstSight = await app.session.waitFor(
    `if (document.visibilityState !== 'visible') return null;
     return { fontReady: document.fonts.check("20px 'Kelpa Material Symbols'") };`,
  );
  assert.deepEqual(iconsAtFirstSight, { fontReady: true }, 'the icon font is loaded before the overlay shows');
  await app.session.waitFor(
    "return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'select' && document.visibilityState === 'visible'",
  );
  await pattern.stop();
  return overlay;
}

// The overlay's X window sits on the whole monitor with the keyboard focus, and its page fills it;
// answers the window's id.
async function assertOverlayCoversTheScreen() {
  const [id] = visibleWindows('Kelpa — Захват экрана');
  const geometry = xdotool('getwindowgeometry', '--shell', id);
  assert.match(geometry, new RegExp(`WIDTH=${SCREEN.width}\\b`));
  assert.match(geometry, new RegExp(`HEIGHT=${SCREEN.height}\\b`));
  assert.match(geometry, /\bX=0\b/);
  assert.match(geometry, /\bY=0\b/);
  assert.equal(xdotool('getwindowfocus').trim(), id, 'the overlay has the keyboard focus');
  const size = await app.session.execute('return [window.innerWidth, window.innerHeight]');
  assert.deepEqual(size, [SCREEN.width, SCREEN.height]);
  return id;
}

function drag(from, to, steps = 8) {
  xdotool('mousemove', from.x, from.y);
  xdotool('mousedown', 1);
  for (let i = 1; i <= steps; i++) {
    xdotool('mousemove', Math.round(from.x + ((to.x - from.x) * i) / steps), Math.round(from.y + ((to.y - from.y) * i) / steps));
  }
  xdotool('mouseup', 1);
}

async function dragRegion() {
  drag({ x: REGION.x, y: REGION.y }, { x: REGION.x + REGION.width, y: REGION.y + REGION.height });
  await app.session.waitFor("return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'annotate'");
}

async function overlayGone(overlay) {
  await until('the overlay to close', async () => !(await app.session.windowHandles()).includes(overlay));
  await until('the main window back', () => mainVisible());
  await app.session.switchTo(main);
}

test('the overlay covers the monitor above everything and has the keys; Escape before a region leaves at once', async () => {
  const overlay = await startCaptureBySecondLaunch();
  assert.equal(mainVisible(), false, 'the main window stepped aside');
  const id = await assertOverlayCoversTheScreen();
  const state = execFileSync('xprop', ['-id', id, '_NET_WM_STATE'], { encoding: 'utf8', env: xenv() });
  assert.match(state, /_NET_WM_STATE_FULLSCREEN/);
  assert.match(state, /_NET_WM_STATE_ABOVE/);

  // Escape before any region leaves at once: no drawing, the frame deleted, the main window back.
  const before = (await drawings()).length;
  await app.session.switchTo(overlay);
  xdotool('key', 'Escape');
  await overlayGone(overlay);
  assert.equal((await drawings()).length, before);
  await until('the frame deleted', () => frames().length === 0);
  // Opening the overlay's window beside the main one logs no GLib critical.
  assert.doesNotMatch(app.stderr + app.stdout, /CRITICAL/);
});

test('every overlay takes the keyboard as it shows: real keys reach it without a click, capture after capture', async () => {
  // The overlay is shown by the host once its page has drawn the frame; from that moment the keys
  // are its own. A window shown before the window manager has taken it, or one the window manager
  // will not activate on an application's word, leaves the keys elsewhere until a click.
  const title = 'Kelpa — Захват экрана';
  for (let round = 1; round <= 12; round++) {
    const before = await app.session.windowHandles();
    // The user's own input just before the capture, as a press of the capture shortcut would be.
    xdotool('mousemove', 20 + round, 980);
    xdotool('click', 1);
    const launched = await secondLaunch(app.home, ['--capture-screen']);
    assert.equal(launched.code, 0, launched.stderr);
    const overlay = await until(`overlay ${round}`, async () => (await app.session.windowHandles()).find((h) => !before.includes(h)));
    await app.session.switchTo(overlay);
    await app.session.waitFor("return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'select' || null");
    await until(`overlay ${round} on the screen`, () => visibleWindows(title).length > 0);
    xdotool('key', 'Escape');
    try {
      await until(`overlay ${round} to take Escape`, async () => !(await app.session.windowHandles()).includes(overlay));
    } catch (error) {
      const focus = spawnSync('xdotool', ['getwindowfocus'], { encoding: 'utf8', env: xenv() }).stdout.trim();
      throw new Error(`${error.message}: the keyboard focus is on ${focus}, the overlay is ${visibleWindows(title).join()}`);
    }
    await until('the main window back', () => mainVisible());
    await app.session.switchTo(main);
  }
  await until('the frames deleted', () => frames().length === 0);
});

test('Ctrl+S right after a region is drawn saves it, capture after capture, with no click to give the overlay the keys', async () => {
  const title = 'Kelpa — Захват экрана';
  for (let round = 1; round <= 6; round++) {
    const rows = (await drawings()).length;
    const before = await app.session.windowHandles();
    const launched = await secondLaunch(app.home, ['--capture-screen']);
    assert.equal(launched.code, 0, launched.stderr);
    const overlay = await until(`overlay ${round}`, async () => (await app.session.windowHandles()).find((h) => !before.includes(h)));
    await app.session.switchTo(overlay);
    await app.session.waitFor("return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'select' || null");
    await until(`overlay ${round} on the screen`, () => visibleWindows(title).length > 0);
    // The region is drawn by dragging (a press that makes no click), then the keys at once.
    await dragRegion();
    xdotool('key', 'ctrl+s');
    try {
      await overlayGone(overlay);
    } catch (error) {
      const focus = spawnSync('xdotool', ['getwindowfocus'], { encoding: 'utf8', env: xenv() }).stdout.trim();
      throw new Error(`round ${round}, ${error.message}: the keyboard focus is on ${focus}, the overlay is ${visibleWindows(title).join()}`);
    }
    assert.equal((await drawings()).length, rows + 1, `round ${round}: one new drawing`);
  }
  await until('the frames deleted', () => frames().length === 0);
});

test('Ctrl+S saves the drawing: the backdrop is the crop, the row is written, the clipboard, the export, the frame gone, the main window back', async () => {
  clipboardText('before');
  const before = await drawings();
  // The main window's notices are recorded as they come: the "saved" one closes by itself, maybe
  // before the checks below are through.
  await app.session.execute(`window.__notices = [];
    new MutationObserver(() => {
      for (const n of document.querySelectorAll('.mantine-Notification-root')) window.__notices.push(n.textContent);
    }).observe(document.body, { childList: true, subtree: true, characterData: true });`);
  const overlay = await startCaptureBySecondLaunch();
  await dragRegion();

  // A rectangle with the toolbar's rectangle tool, drawn inside the region.
  const tool = await app.session.execute(
    "const r = document.querySelector('[data-drawing-tool=rect]').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];",
  );
  xdotool('mousemove', Math.round(tool[0]), Math.round(tool[1]));
  xdotool('click', 1);
  await app.session.waitFor("return document.querySelector('[data-drawing-tool=rect] button')?.getAttribute('aria-pressed') === 'true'");
  drag({ x: REGION.x + 40, y: REGION.y + 30 }, { x: REGION.x + 120, y: REGION.y + 80 });

  xdotool('key', 'ctrl+s');
  await overlayGone(overlay);

  const rows = await drawings();
  assert.equal(rows.length, before.length + 1, 'one new drawing');
  const row = rows.at(-1);
  assert.equal(row.width, REGION.width);
  assert.equal(row.height, REGION.height);
  assert.equal(row.origin, 'capture');
  assert.equal(row.backdrop, 1);
  const backdrop = path.join(app.home.appData, 'drawings', `${row.id}.png`);
  assertPatternCrop(decodePng(readFileSync(backdrop)), REGION, 'backdrop');

  const annotations = await app.invoke('sql.select', {
    db,
    query: 'SELECT type FROM drawing_annotations WHERE drawing_id = $1 AND is_deleted = 0',
    values: [row.id],
  });
  assert.deepEqual(annotations.value, [{ type: 'rect' }]);

  await until('the frame deleted', () => frames().length === 0);

  // The flattened picture, with its rectangle, stays on the clipboard after the overlay closed.
  const png = clipboardPng();
  assert.ok(png, 'the clipboard offers image/png');
  const flat = decodePng(png);
  assert.equal(flat.width, REGION.width);
  assert.equal(flat.height, REGION.height);
  assert.deepEqual(pixelAt(flat, 2, 2), patternPixel(REGION.x - PATTERN.x + 2, REGION.y - PATTERN.y + 2, PATTERN.seed));
  let drawn = 0;
  for (let x = 40; x <= 120; x++) {
    if (pixelAt(flat, x, 30).join() !== patternPixel(REGION.x - PATTERN.x + x, REGION.y - PATTERN.y + 30, PATTERN.seed).join()) drawn++;
  }
  assert.ok(drawn > 40, `the rectangle's top edge is in the flattened picture (${drawn} pixels)`);

  const shots = path.join(app.home.root, 'Pictures', 'Screenshots');
  await until('the export', () => existsSync(shots) && readdirSync(shots).some((n) => n.endsWith('.png')));

  await app.session.waitFor(
    "return window.__notices.some((text) => /Снимок сохранён|Capture saved/.test(text)) || null",
  );
});

test('Ctrl+C copies the crop without saving, deletes the frame and brings the main window back', async () => {
  clipboardText('before');
  const before = (await drawings()).length;
  const overlay = await startCaptureBySecondLaunch();
  await dragRegion();
  xdotool('key', 'ctrl+c');
  await overlayGone(overlay);
  assert.equal((await drawings()).length, before, 'no drawing');
  await until('the frame deleted', () => frames().length === 0);
  const png = clipboardPng();
  assert.ok(png, 'the clipboard offers image/png');
  assertPatternCrop(decodePng(png), REGION, 'clipboard');
});

test('with the drawings section off nothing is captured and the main window stays', async () => {
  await app.session.switchTo(main);
  await app.session.execute("localStorage.setItem('kelpa:drawings-enabled', 'false')");
  try {
    const handles = (await app.session.windowHandles()).length;
    const launched = await secondLaunch(app.home, ['--capture-screen']);
    assert.equal(launched.code, 0, launched.stderr);
    await app.session.waitFor(
      "return [...document.querySelectorAll('.mantine-Notification-root')].some((n) => /Раздел «Рисунки» выключен|The «Drawings» section is off/.test(n.textContent)) || null",
    );
    // The page asked for nothing else: once the host answered a request sent after the notice,
    // it has handled any window the page had asked for before it.
    assert.equal((await app.invoke('window.get_all_windows')).ok, true);
    assert.equal((await app.session.windowHandles()).length, handles, 'no overlay');
    assert.equal(mainVisible(), true);
    assert.deepEqual(frames(), []);
  } finally {
    await app.session.execute("localStorage.removeItem('kelpa:drawings-enabled')");
  }
});

test('without a window manager the overlay is still placed on the monitor, sized to it and given the keys', async () => {
  const saved = { app, main, db, display };
  const xserver = await startXServer(SCREEN);
  try {
    process.env.DISPLAY = display = xserver.display;
    await startProgram();
    try {
      clipboardText('before');
      const overlay = await startCaptureBySecondLaunch();
      await assertOverlayCoversTheScreen();
      await dragRegion();
      xdotool('key', 'ctrl+c');
      await overlayGone(overlay);
      const png = clipboardPng();
      assert.ok(png, 'the clipboard offers image/png');
      assertPatternCrop(decodePng(png), REGION, 'clipboard');
    } finally {
      await stopProgram();
    }
  } finally {
    process.env.DISPLAY = display = saved.display;
    ({ app, main, db } = saved);
    await xserver.stop();
  }
});
