// The screen-capture road as a user walks it, on the real program under Xvfb and openbox: a second
// launch with --capture-screen steps the main window aside and shows the frozen screen in the
// overlay; xdotool drags a region and draws on it, then saves (Ctrl+S), copies (Ctrl+C) or leaves
// (Escape). What the user keeps is checked where it lands: the backdrop file against the painted
// pattern pixel for pixel, the drawing row in notes.db, the clipboard (xclip), the exported file,
// the frame gone from capture-tmp, and the main window back.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import {
  PATTERN,
  REGION,
  assertOverlayCoversTheScreen,
  assertPatternCrop,
  clipboardPng,
  clipboardText,
  drag,
  dragRegion,
  drawings,
  frames,
  mainVisible,
  overlayGone,
  road,
  startCaptureBySecondLaunch,
  startProgram,
  stopProgram,
  until,
  xdotool,
  xenv,
} from './lib/capture_road.mjs';
import { secondLaunch } from './lib/launch.mjs';
import { decodePng, pixelAt } from './lib/png.mjs';
import { patternPixel } from './lib/screen.mjs';

before(() => startProgram());
after(() => stopProgram());

test('the overlay covers the monitor above everything and has the keys; Escape before a region leaves at once', async () => {
  const overlay = await startCaptureBySecondLaunch();
  assert.equal(mainVisible(), false, 'the main window stepped aside');
  const id = await assertOverlayCoversTheScreen();
  const state = execFileSync('xprop', ['-id', id, '_NET_WM_STATE'], { encoding: 'utf8', env: xenv() });
  assert.match(state, /_NET_WM_STATE_FULLSCREEN/);
  assert.match(state, /_NET_WM_STATE_ABOVE/);

  // Escape before any region leaves at once: no drawing, the frame deleted, the main window back.
  const before = (await drawings()).length;
  await road.app.session.switchTo(overlay);
  xdotool('key', 'Escape');
  await overlayGone(overlay);
  assert.equal((await drawings()).length, before);
  await until('the frame deleted', () => frames().length === 0);
  // Opening the overlay's window beside the main one logs no GLib critical.
  assert.doesNotMatch(road.app.stderr + road.app.stdout, /CRITICAL/);
});

test('Ctrl+S saves the drawing: the backdrop is the crop, the row is written, the clipboard, the export, the frame gone, the main window back', async () => {
  clipboardText('before');
  const before = await drawings();
  // The main window's notices are recorded as they come: the "saved" one closes by itself, maybe
  // before the checks below are through.
  await road.app.session.execute(`window.__notices = [];
    new MutationObserver(() => {
      for (const n of document.querySelectorAll('.mantine-Notification-root')) window.__notices.push(n.textContent);
    }).observe(document.body, { childList: true, subtree: true, characterData: true });`);
  const overlay = await startCaptureBySecondLaunch();
  await dragRegion();

  // A rectangle with the toolbar's rectangle tool, drawn inside the region.
  const tool = await road.app.session.pointAt('[data-drawing-tool=rect]');
  xdotool('mousemove', tool.x, tool.y);
  xdotool('click', 1);
  await road.app.session.waitFor("return document.querySelector('[data-drawing-tool=rect] button')?.getAttribute('aria-pressed') === 'true'");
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
  const backdrop = path.join(road.app.home.appData, 'drawings', `${row.id}.png`);
  assertPatternCrop(decodePng(readFileSync(backdrop)), REGION, 'backdrop');

  const annotations = await road.app.invoke('sql.select', {
    db: road.db,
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

  const shots = path.join(road.app.home.root, 'Pictures', 'Screenshots');
  await until('the export', () => existsSync(shots) && readdirSync(shots).some((n) => n.endsWith('.png')));

  await road.app.session.waitFor(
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
  await road.app.session.switchTo(road.main);
  await road.app.session.execute("localStorage.setItem('kelpa:drawings-enabled', 'false')");
  try {
    const handles = (await road.app.session.windowHandles()).length;
    const launched = await secondLaunch(road.app.home, ['--capture-screen']);
    assert.equal(launched.code, 0, launched.stderr);
    await road.app.session.waitFor(
      "return [...document.querySelectorAll('.mantine-Notification-root')].some((n) => /Раздел «Рисунки» выключен|The «Drawings» section is off/.test(n.textContent)) || null",
    );
    // The page asked for nothing else: once the host answered a request sent after the notice,
    // it has handled any window the page had asked for before it.
    assert.equal((await road.app.invoke('window.get_all_windows')).ok, true);
    assert.equal((await road.app.session.windowHandles()).length, handles, 'no overlay');
    assert.equal(mainVisible(), true);
    assert.deepEqual(frames(), []);
  } finally {
    await road.app.session.execute("localStorage.removeItem('kelpa:drawings-enabled')");
  }
});
