// What the checks of the screen-capture road share: the program under test, the X display, the
// pattern painted on the screen and the region dragged out of it, and the steps of a capture as a
// user takes them (a second launch with --capture-screen, a drag, the overlay gone again).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { App } from './app.mjs';
import { secondLaunch } from './launch.mjs';
import { pixelAt } from './png.mjs';
import { paintPattern, patternPixel } from './screen.mjs';
import { HANG_MS, waitUntil } from './wait.mjs';
import { searchWindows } from './xsearch.mjs';

// Xvfb's screen is 1600x1000 (run.sh), one monitor at (0, 0) and scale 1: overlay pixels are frame
// pixels are screen pixels. The pattern sits in the bottom-right corner, clear of the main window.
export const SCREEN = { width: 1600, height: 1000 };
export const PATTERN = { x: 1300, y: 800, width: 240, height: 150, seed: 17 };
// The region dragged out: inside the pattern, away from its edges.
export const REGION = { x: 1320, y: 820, width: 180, height: 110 };

// The program under test (its main window's WebDriver handle, its database) and the X display the
// helpers below talk to; a check that brings its own display sets it before it starts the program.
export const road = { app: null, main: null, db: null, display: process.env.DISPLAY };

export async function startProgram(env = {}) {
  road.app = await App.start({ env: { XDG_SESSION_TYPE: 'x11', WAYLAND_DISPLAY: undefined, FLATPAK_ID: undefined, ...env } });
  await road.app.waitForBoot();
  road.main = await road.app.session.windowHandle();
  road.db = `sqlite:${road.app.home.appData}/notes.db`;
}

export async function stopProgram() {
  await road.app?.stop();
  road.app?.cleanup();
}

export const xenv = () => ({ ...process.env, DISPLAY: road.display });
export const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8', env: xenv() });

/** Polls `check` until it answers something truthy (see waitUntil), naming `what` when it gives up. */
export const until = (what, check, timeoutMs = HANG_MS) => waitUntil(check, what, timeoutMs);

export function visibleWindows(title) {
  return searchWindows(['--onlyvisible', '--name', `^${title}$`], { env: xenv() });
}
export const mainVisible = () => visibleWindows('Kelpa').length > 0;

export function frames() {
  const dir = path.join(road.app.home.appData, 'capture-tmp');
  return existsSync(dir) ? readdirSync(dir).filter((n) => n.endsWith('.png')) : [];
}

export async function drawings() {
  await road.app.session.switchTo(road.main);
  const r = await road.app.invoke('sql.select', {
    db: road.db,
    query: "SELECT id, d_width AS width, d_height AS height, d_has_backdrop AS backdrop, d_origin AS origin FROM entities WHERE kind = 'drawing' ORDER BY created_at",
  });
  assert.equal(r.ok, true, r.error);
  return r.value;
}

// The picture on the clipboard as PNG bytes, or null when it offers none.
export function clipboardPng() {
  const targets = spawnSync('xclip', ['-selection', 'clipboard', '-t', 'TARGETS', '-o'], { encoding: 'utf8', env: xenv() });
  if (targets.status !== 0 || !targets.stdout.split('\n').includes('image/png')) return null;
  return execFileSync('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-o'], { env: xenv() });
}

// Puts text on the clipboard (from another program), so a test sees what replaces it.
export function clipboardText(text) {
  spawnSync('xclip', ['-selection', 'clipboard', '-i', '-loops', '1'], { input: text, stdio: ['pipe', 'ignore', 'ignore'], env: xenv() });
}

export function assertPatternCrop(image, region, what) {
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
export async function startCaptureBySecondLaunch() {
  const pattern = await paintPattern(PATTERN);
  const before = await road.app.session.windowHandles();
  const launched = await secondLaunch(road.app.home, ['--capture-screen']);
  assert.equal(launched.code, 0, launched.stderr);
  const overlay = await until('the overlay window', async () =>
    (await road.app.session.windowHandles()).find((h) => !before.includes(h)),
  );
  await road.app.session.switchTo(overlay);
  // The first moment the page is on the screen its icon glyphs are already drawable (the page's
  // face stays loaded as the page becomes visible).
  const iconsAtFirstSight = await road.app.session.waitFor(
    `if (document.visibilityState !== 'visible') return null;
     return { fontReady: document.fonts.check("20px 'Kelpa Material Symbols'") };`,
  );
  assert.deepEqual(iconsAtFirstSight, { fontReady: true }, 'the icon font is loaded before the overlay shows');
  await road.app.session.waitFor(
    "return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'select' && document.visibilityState === 'visible'",
  );
  await pattern.stop();
  return overlay;
}

// The overlay's X window sits on the whole monitor with the keyboard focus, and its page fills it;
// answers the window's id.
export async function assertOverlayCoversTheScreen() {
  const [id] = visibleWindows(OVERLAY_TITLE);
  const geometry = xdotool('getwindowgeometry', '--shell', id);
  assert.match(geometry, new RegExp(`WIDTH=${SCREEN.width}\\b`));
  assert.match(geometry, new RegExp(`HEIGHT=${SCREEN.height}\\b`));
  assert.match(geometry, /\bX=0\b/);
  assert.match(geometry, /\bY=0\b/);
  // The keyboard comes with the window, without a click; the window manager may hand it a moment later.
  await until('the overlay with the keyboard focus', () => xdotool('getwindowfocus').trim() === id);
  const size = await road.app.session.execute('return [window.innerWidth, window.innerHeight]');
  assert.deepEqual(size, [SCREEN.width, SCREEN.height]);
  return id;
}

export function drag(from, to, steps = 8) {
  xdotool('mousemove', from.x, from.y);
  xdotool('mousedown', 1);
  for (let i = 1; i <= steps; i++) {
    xdotool('mousemove', Math.round(from.x + ((to.x - from.x) * i) / steps), Math.round(from.y + ((to.y - from.y) * i) / steps));
  }
  xdotool('mouseup', 1);
}

export async function dragRegion() {
  drag({ x: REGION.x, y: REGION.y }, { x: REGION.x + REGION.width, y: REGION.y + REGION.height });
  await road.app.session.waitFor("return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'annotate'");
}

export async function overlayGone(overlay) {
  await until('the overlay to close', async () => !(await road.app.session.windowHandles()).includes(overlay));
  await until('the main window back', () => mainVisible());
  await road.app.session.switchTo(road.main);
}

/** The overlay's window title. */
export const OVERLAY_TITLE = 'Kelpa — Захват экрана';

// Runs `kelpa --capture-screen` beside the running program (the windows open before it are
// `before`) and waits until its overlay is on the screen, ready for a region; answers its handle,
// switched to.
export async function launchOverlay(round, before) {
  const launched = await secondLaunch(road.app.home, ['--capture-screen']);
  assert.equal(launched.code, 0, launched.stderr);
  const overlay = await until(`overlay ${round}`, async () => (await road.app.session.windowHandles()).find((h) => !before.includes(h)));
  await road.app.session.switchTo(overlay);
  await road.app.session.waitFor("return document.querySelector('[data-capture-overlay]')?.dataset.capturePhase === 'select' || null");
  await until(`overlay ${round} on the screen`, () => visibleWindows(OVERLAY_TITLE).length > 0);
  // Shown, the overlay asks the window manager for the keyboard, which gives it in its own time: on
  // a busy machine a key pressed at once still goes to the window that had it. The overlay must
  // get it without a click.
  await road.app.session.waitFor('return document.hasFocus() || null');
  return overlay;
}
