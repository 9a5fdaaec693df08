// Screen capture, backdrop crop, export and hand-off, end to end from a page of the real program
// under Xvfb: a known pattern painted on the screen is captured through capture_monitor, cut out
// through save_capture_region and compared pixel for pixel; staged exports are placed into
// temporary folders with and without overwrite; a fake desktop handler records what open_folder
// and open_external hand to the desktop.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';
import { installFakeHandler } from './lib/fake_handler.mjs';
import { decodePng, pixelAt } from './lib/png.mjs';
import { paintPattern, patternPixel } from './lib/screen.mjs';

// Xvfb's screen is 1600x1000 (run.sh). The patterns sit in the bottom-right corner, clear of the
// 1100x720 main window wherever the window manager places it; the second one touches both edges.
const INSIDE = { x: 1360, y: 870, width: 160, height: 70, seed: 5 };
const EDGE = { x: 1530, y: 950, width: 70, height: 50, seed: 91 };

let app;
let handler;
let patterns = [];
let scratch;

before(async () => {
  const home = makeHome();
  handler = installFakeHandler(home);
  app = await App.start({
    home,
    env: { XDG_SESSION_TYPE: 'x11', WAYLAND_DISPLAY: undefined, FLATPAK_ID: undefined },
  });
  await app.waitForPage();
  patterns = [await paintPattern(INSIDE), await paintPattern(EDGE)];
  scratch = mkdtempSync(path.join(os.tmpdir(), 'kelpa-export-'));
});

after(async () => {
  for (const p of patterns) await p.stop();
  await app?.stop();
  app?.cleanup();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// Compares every pixel of `image` with the pattern `p`, offset by (dx, dy) in the pattern.
function assertPattern(image, p, dx = 0, dy = 0) {
  let wrong = 0;
  let first;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const got = pixelAt(image, x, y);
      const want = patternPixel(x + dx, y + dy, p.seed);
      if (got.join() !== want.join()) {
        wrong++;
        first ??= `(${x}, ${y}): ${got} instead of ${want}`;
      }
    }
  }
  assert.equal(wrong, 0, `${wrong} pixels differ, first ${first}`);
}

let frame;

test('capture_monitor writes the whole screen into capture-tmp, the pattern exactly', async () => {
  const outputDir = path.join(app.home.appData, 'capture-tmp');
  const r = JSON.parse(await invokeText('capture_monitor', { monitorId: null, outputDir }));
  assert.equal(r.ok, true, r.error);
  assert.deepEqual(Object.keys(r.value), ['path', 'width', 'height']);
  assert.equal(path.dirname(r.value.path), outputDir);
  assert.match(path.basename(r.value.path), /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png$/);
  assert.equal(r.value.width, 1600);
  assert.equal(r.value.height, 1000);
  frame = r.value.path;

  const image = decodePng(readFileSync(frame));
  assert.equal(image.width, 1600);
  for (const p of patterns) {
    const region = { width: p.width, height: p.height, rgba: Buffer.alloc(p.width * p.height * 4) };
    for (let y = 0; y < p.height; y++) {
      image.rgba.copy(region.rgba, y * p.width * 4, ((p.y + y) * 1600 + p.x) * 4, ((p.y + y) * 1600 + p.x + p.width) * 4);
    }
    assertPattern(region, p);
  }
  for (let i = 3; i < image.rgba.length; i += 4) assert.equal(image.rgba[i], 255, 'alpha is 255 everywhere');
  assert.deepEqual(readdirSync(outputDir), [path.basename(frame)], 'only the frame, no temporary file');
  assert.match(app.stderr + app.stdout, /\[capture_monitor\] portal path unavailable, falling back to X11: /);
});

test('the monitor list is the X server\'s', async () => {
  const r = JSON.parse(await invokeText('enumerate_monitors'));
  assert.equal(r.ok, true, r.error);
  assert.equal(r.value.length, 1);
  const [m] = r.value;
  assert.deepEqual(Object.keys(m), ['id', 'name', 'width', 'height', 'isPrimary', 'x', 'y']);
  assert.deepEqual({ id: m.id, width: m.width, height: m.height, x: m.x, y: m.y }, { id: 0, width: 1600, height: 1000, x: 0, y: 0 });
  const byId = await app.invoke('capture_monitor', { monitorId: 0, outputDir: path.join(app.home.appData, 'capture-tmp') });
  assert.equal(byId.ok, true, byId.error);
  assert.deepEqual(await app.invoke('capture_monitor', { monitorId: 1 }), { ok: false, error: 'Monitor 1 not found (have 1)' });
  assert.deepEqual(await app.invoke('request_screenshot_permission'), { ok: true, value: 'granted' });
  assert.deepEqual(await app.invoke('is_flatpak'), { ok: true, value: false });
});

test('save_capture_region cuts the pattern out pixel for pixel, clipped at the screen edge', async () => {
  const inside = await app.invoke('save_capture_region', { srcPath: frame, ...pick(INSIDE), drawingId: 'drawing-1' });
  const backdrop = path.join(app.home.appData, 'drawings', 'drawing-1.png');
  assert.deepEqual(inside, { ok: true, value: { path: backdrop, width: INSIDE.width, height: INSIDE.height } });
  assertPattern(decodePng(readFileSync(backdrop)), INSIDE);

  // A part of the pattern: from (10, 20) inside it.
  const part = await app.invoke('save_capture_region', {
    srcPath: frame, x: INSIDE.x + 10, y: INSIDE.y + 20, width: 30, height: 15, drawingId: 'drawing-1',
  });
  assert.deepEqual(part.value, { path: backdrop, width: 30, height: 15 });
  assertPattern(decodePng(readFileSync(backdrop)), INSIDE, 10, 20);

  const edge = await app.invoke('save_capture_region', {
    srcPath: frame, x: EDGE.x, y: EDGE.y, width: 500, height: 500, drawingId: 'drawing-2',
  });
  assert.equal(edge.value.width, EDGE.width);
  assert.equal(edge.value.height, EDGE.height);
  assertPattern(decodePng(readFileSync(edge.value.path)), EDGE);
  // Files only: the main page's start-up scan keeps its own sub-folders (drafts) in this folder.
  const files = readdirSync(path.join(app.home.appData, 'drawings'), { withFileTypes: true }).filter((e) => e.isFile());
  assert.deepEqual(files.map((e) => e.name).sort(), ['drawing-1.png', 'drawing-2.png']);
});

test('save_capture_region refuses before touching a file', async () => {
  const base = { srcPath: frame, x: 0, y: 0, width: 10, height: 10, drawingId: 'd-3' };
  assert.deepEqual(await app.invoke('save_capture_region', { ...base, width: 0, drawingId: 'a/b' }), { ok: false, error: 'empty region' });
  assert.deepEqual(await app.invoke('save_capture_region', { ...base, drawingId: 'a/b' }), {
    ok: false, error: 'invalid drawing id for a backdrop file name: "a/b"',
  });
  const outside = path.join(app.home.root, 'elsewhere.png');
  writeFileSync(outside, readFileSync(frame));
  assert.deepEqual(await app.invoke('save_capture_region', { ...base, srcPath: outside }), {
    ok: false, error: `refusing to read a frame from outside the capture folder: ${outside}`,
  });
  const beyond = await app.invoke('save_capture_region', { ...base, x: 1600 });
  assert.equal(beyond.error, 'save: the region lies outside the 1600x1000 frame');
  assert.ok(!existsSync(path.join(app.home.appData, 'drawings', 'd-3.png')));
});

test('save_drawing_export places staged files with and without overwrite', async () => {
  const drawings = path.join(app.home.appData, 'drawings');
  const stage = (name, text) => {
    writeFileSync(path.join(drawings, name), text);
    return path.join(drawings, name);
  };
  const folder = path.join(scratch, 'exports', 'nested');
  const target = path.join(folder, 'shot.png');
  const first = stage('d1.export.png', 'first');
  assert.deepEqual(await app.invoke('save_drawing_export', { srcPath: first, outputDir: folder, fileName: 'shot.png', overwrite: false }), {
    ok: true, value: target,
  });
  assert.equal(readFileSync(target, 'utf8'), 'first');
  assert.ok(!existsSync(first), 'the staged file is consumed');

  const second = stage('d2.export.png', 'second');
  assert.deepEqual(await app.invoke('save_drawing_export', { srcPath: second, outputDir: folder, fileName: 'shot.png', overwrite: false }), {
    ok: true, value: null,
  });
  assert.equal(readFileSync(target, 'utf8'), 'first');
  assert.equal(readFileSync(second, 'utf8'), 'second');

  assert.deepEqual(await app.invoke('save_drawing_export', { srcPath: second, outputDir: folder, fileName: 'shot.png', overwrite: true }), {
    ok: true, value: target,
  });
  assert.equal(readFileSync(target, 'utf8'), 'second');
  assert.ok(!existsSync(second));
  assert.deepEqual(readdirSync(folder), ['shot.png']);

  assert.deepEqual(await app.invoke('screenshot_export_exists', { outputDir: folder, fileName: 'shot.png' }), { ok: true, value: true });
  assert.deepEqual(await app.invoke('export_dir_matches', { outputDir: folder, dir: `${folder}/./` }), { ok: true, value: true });
  assert.deepEqual(await app.invoke('export_dialog_default_path', { outputDir: path.join(folder, 'not', 'yet'), lastDir: null, fileName: 'a.png' }), {
    ok: true, value: path.join(folder, 'a.png'),
  });
  const stray = path.join(scratch, 'stray.png');
  writeFileSync(stray, 'not staged');
  assert.deepEqual(await app.invoke('save_drawing_export', { srcPath: stray, outputDir: folder, fileName: 'x.png', overwrite: true }), {
    ok: false, error: `refusing to export a file from outside the drawings folder: ${stray}`,
  });
  assert.ok(existsSync(stray));

  // Only staged exports are taken: a backdrop stays, and a staged file is never its own target.
  const backdrop = stage('d3.png', 'backdrop');
  assert.deepEqual(await app.invoke('save_drawing_export', { srcPath: backdrop, outputDir: folder, fileName: 'b.png', overwrite: true }), {
    ok: false, error: `refusing to export a file that is not a staged export: ${backdrop}`,
  });
  const staged = stage('d4.export.png', 'only copy');
  assert.deepEqual(await app.invoke('save_drawing_export', { srcPath: staged, outputDir: drawings, fileName: 'd4.export.png', overwrite: true }), {
    ok: false, error: `refusing to export a staged file onto itself: ${staged}`,
  });
  assert.deepEqual(await app.invoke('save_drawing_export', { srcPath: staged, outputDir: 'relative/out', fileName: 'r.png', overwrite: true }), {
    ok: false, error: 'save_drawing_export needs an absolute output folder: relative/out',
  });
  assert.equal(readFileSync(backdrop, 'utf8'), 'backdrop');
  assert.equal(readFileSync(staged, 'utf8'), 'only copy');
});

test('open_folder and open_external reach the desktop\'s default handler', async () => {
  const shots = path.join(app.home.root, 'Pictures', 'Screenshots');
  assert.deepEqual(await app.invoke('open_folder', { path: '~/Pictures/Screenshots' }), { ok: true, value: null });
  assert.ok(existsSync(shots), 'the folder is created first');
  // GIO hands a local folder to a handler that takes URLs as its path.
  let calls = await handler.waitFor(1);
  assert.equal(calls[0], shots);

  assert.deepEqual(await app.invoke('open_external', { url: ' HTTPS://Example.com/a b?q=1 ' }), { ok: true, value: null });
  calls = await handler.waitFor(2);
  assert.equal(calls[1], 'https://example.com/a%20b?q=1');

  assert.deepEqual(await app.invoke('open_external', { url: 'file:///etc/passwd' }), {
    ok: false, error: 'refusing to open non-http(s) URL scheme: file',
  });
  assert.deepEqual(await app.invoke('open_external', { url: 'example.com' }), {
    ok: false, error: 'invalid url: relative URL without a base',
  });
  assert.deepEqual(await app.invoke('open_folder', { path: 'relative/dir' }), {
    ok: false, error: 'open_folder needs an absolute path: relative/dir',
  });
  assert.deepEqual(await app.invoke('open_external', { url: 'https://xn--a.com/' }), {
    ok: false, error: 'invalid url: invalid international domain name',
  });
  const cut = path.join(scratch, 'cut');
  assert.deepEqual(await app.invoke('open_folder', { path: `${cut}\u0000/rest` }), {
    ok: false, error: `open_folder refuses a path with a NUL character: "${cut}\\0/rest"`,
  });
  assert.ok(!existsSync(cut), 'nothing is created for the text before the NUL');
  // The host hands the requests on in order: once an accepted one after them reached the handler,
  // a refused one that slipped through would have reached it first.
  assert.deepEqual(await app.invoke('open_external', { url: 'https://example.com/after' }), { ok: true, value: null });
  await handler.waitFor(3);
  assert.deepEqual(handler.calls().slice(2), ['https://example.com/after'], 'refused requests reach no handler');
});

// Calls a command and answers the reply's JSON text as the page received it (the WebDriver
// transfer of an object does not keep its key order).
async function invokeText(cmd, args = {}) {
  return app.session.executeAsync(
    `const [cmd, args, done] = arguments;
     const id = 2000000 + Math.floor(Math.random() * 1e9);
     const onReply = (e) => {
       if (JSON.parse(e.detail).id !== id) return;
       document.removeEventListener('kelpa:ipc-reply', onReply);
       done(e.detail);
     };
     document.addEventListener('kelpa:ipc-reply', onReply);
     document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify({ id, cmd, args }) }));`,
    cmd,
    args,
  );
}

function pick({ x, y, width, height }) {
  return { x, y, width, height };
}
