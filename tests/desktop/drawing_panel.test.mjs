// The drawing panel of the real program keeps unsaved edits in a draft file: a rectangle drawn and
// not saved is on disk within seconds, survives a killed program, comes back with the recovered
// notice at the next open, and Ctrl+S saves it and removes the draft.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { crc32, deflateSync } from 'node:zlib';
import path from 'node:path';
import { randomUUID } from 'node:crypto';
import { App, makeHome } from './lib/app.mjs';
import { sleep, waitUntil } from './lib/wait.mjs';
import { searchWindows } from './lib/xsearch.mjs';

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' });
const panel = (id) => `[data-drawing-panel="${id}"]`;
const draftOf = (app, id) => path.join(app.home.appData, 'drawings', 'drafts', `${id}.json`);
const RECOVERED_TITLES = ['Восстановлены несохранённые правки', 'Unsaved changes restored'];

async function dbOf(app) {
  return (await app.invoke('get_db_url')).value;
}

async function seedBlankDrawing(app) {
  const id = randomUUID();
  const now = Date.now();
  const reply = await app.invoke('sql.execute', {
    db: await dbOf(app),
    query:
      'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, 'drawing', 'Sketch', 0, 'default', 'default', 'blank', 800, 500, 0, ?, ?, 'desktop-test', 1)",
    values: [id, now, now],
  });
  assert.equal(reply.ok, true, reply.error);
  return id;
}

// A 64 × 48 grey-blue PNG, whole; with `breakPixels` the middle of its pixel data is overwritten
// and the chunk's checksum made right again, so only the data is broken.
function backdropPng({ breakPixels = false } = {}) {
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const [width, height] = [64, 48];
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3, Buffer.from([0x60, 0x80, 0xc0]))]);
  const pixels = Buffer.from(deflateSync(Buffer.concat(Array.from({ length: height }, () => row))));
  if (breakPixels) pixels.fill(0x5a, Math.floor(pixels.length / 3), Math.floor((2 * pixels.length) / 3));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', pixels),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

async function seedBackdropDrawing(app, png) {
  const id = randomUUID();
  const now = Date.now();
  mkdirSync(path.join(app.home.appData, 'drawings'), { recursive: true });
  writeFileSync(path.join(app.home.appData, 'drawings', `${id}.png`), png);
  const reply = await app.invoke('sql.execute', {
    db: await dbOf(app),
    query:
      'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, 'drawing', 'Backdrop', 1, 'default', 'default', 'capture', 64, 48, 0, ?, ?, 'desktop-test', 1)",
    values: [id, now, now],
  });
  assert.equal(reply.ok, true, reply.error);
  return id;
}

async function savedAnnotations(app, id) {
  const reply = await app.invoke('sql.select', {
    db: await dbOf(app),
    query: 'SELECT type FROM drawing_annotations WHERE drawing_id = ? AND is_deleted = 0',
    values: [id],
  });
  assert.equal(reply.ok, true, reply.error);
  return reply.value.map((row) => row.type);
}

async function openDrawing(app, id) {
  await app.session.clickOn('[data-nav-item=drawings]');
  const card = `[data-drawing-card="${id}"], [data-drawing-row="${id}"]`;
  await app.session.waitFor('return document.querySelector(arguments[0]) !== null', { args: [card] });
  await app.session.clickOn(card);
  await app.session.waitFor('return document.querySelector(arguments[0] + " svg[data-tool]") !== null', { args: [panel(id)] });
}

async function enterEditMode(app, id) {
  await app.session.click(await app.session.find(`${panel(id)} [data-drawing-mode=edit]`));
  await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.drawingMode === "edit"', { args: [panel(id)] });
  await app.session.waitFor('return document.querySelector(arguments[0]) !== null', {
    args: [`${panel(id)} [data-drawing-tool=rect] button`],
  });
}

// Where the page's (0, 0) is on the screen: the pointer goes to a known spot and the page says where it saw it.
async function pageOrigin(app) {
  const [xid] = searchWindows(['--onlyvisible', '--name', '^Kelpa$']);
  xdotool('windowactivate', '--sync', xid);
  const geometry = Object.fromEntries(
    xdotool('getwindowgeometry', '--shell', xid)
      .trim()
      .split('\n')
      .map((line) => line.split('=')),
  );
  await app.session.execute(
    "window.__pointerSeen = null; document.addEventListener('mousemove', (e) => (window.__pointerSeen = [e.clientX, e.clientY]));",
  );
  const probe = { x: Number(geometry.X) + 300, y: Number(geometry.Y) + 300 };
  xdotool('mousemove', probe.x, probe.y);
  xdotool('mousemove', probe.x + 1, probe.y + 1);
  const seen = await waitUntil(() => app.session.execute('return window.__pointerSeen'), 'the pointer in the page');
  return { x: probe.x + 1 - seen[0], y: probe.y + 1 - seen[1] };
}

async function boxOf(app, selector) {
  return app.session.execute(
    'const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x, r.y, r.width, r.height];',
    selector,
  );
}

// The rectangle tool, then a drag across the middle of the canvas with the real pointer.
async function drawRectangle(app, id) {
  const origin = await pageOrigin(app);
  const [tx, ty, tw, th] = await boxOf(app, `${panel(id)} [data-drawing-tool=rect] button`);
  xdotool('mousemove', Math.round(origin.x + tx + tw / 2), Math.round(origin.y + ty + th / 2));
  xdotool('click', 1);
  await app.session.waitFor('return document.querySelector(arguments[0])?.getAttribute("aria-pressed") === "true"', {
    args: [`${panel(id)} [data-drawing-tool=rect] button`],
  });
  const [cx, cy, cw, ch] = await boxOf(app, `${panel(id)} svg[data-tool]`);
  const from = { x: origin.x + cx + cw * 0.3, y: origin.y + cy + ch * 0.3 };
  const to = { x: origin.x + cx + cw * 0.6, y: origin.y + cy + ch * 0.6 };
  xdotool('mousemove', Math.round(from.x), Math.round(from.y));
  xdotool('mousedown', 1);
  for (let i = 1; i <= 8; i++) {
    xdotool('mousemove', Math.round(from.x + ((to.x - from.x) * i) / 8), Math.round(from.y + ((to.y - from.y) * i) / 8));
  }
  xdotool('mouseup', 1);
  await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.drawingDirty === "true"', { args: [panel(id)] });
}

const shownAnnotations = (app, id) =>
  app.session.execute('return document.querySelectorAll(arguments[0]).length', `${panel(id)} [data-annotation-id]`);

const recoveredNoticeShown = (app) =>
  app.session.execute(
    'return [...document.querySelectorAll(".mantine-Notification-title")].some((n) => arguments[0].some((t) => n.textContent.includes(t)))',
    RECOVERED_TITLES,
  );

test('a killed program leaves the draft; the next open recovers it with the notice; Ctrl+S saves it', async () => {
  const home = makeHome();
  let app = await App.start({ home });
  let id;
  try {
    await app.waitForBoot();
    id = await seedBlankDrawing(app);
    await app.session.navigate('kelpa://localhost/index.html');
    await app.waitForBoot();
    await openDrawing(app, id);
    await enterEditMode(app, id);
    await drawRectangle(app, id);
    assert.equal(await shownAnnotations(app, id), 1);

    // The unsaved rectangle reaches its draft file shortly after the last edit; nothing is saved.
    await waitUntil(() => existsSync(draftOf(app, id)), 'the draft file');
    assert.deepEqual(await savedAnnotations(app, id), []);

    process.kill(app.programPid(), 'SIGKILL');
  } finally {
    await app.stop();
  }

  app = await App.start({ home });
  try {
    await app.waitForBoot();
    // The workspace brings the drawing's tab back at start, so its panel opens (and tells of the
    // recovered draft) at once; the notice stays for a few seconds only, so it is watched from the boot on.
    let noticeSeen = false;
    const watching = waitUntil(async () => (noticeSeen = noticeSeen || (await recoveredNoticeShown(app))), 'the recovered-draft notice');
    const reopened = await app.session.execute('return document.querySelector(arguments[0]) !== null', panel(id));
    if (!reopened) await openDrawing(app, id);
    await watching;
    await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.drawingDirty === "true"', { args: [panel(id)] });
    assert.equal(await shownAnnotations(app, id), 1, 'the rectangle came back');
    assert.deepEqual(await savedAnnotations(app, id), [], 'still unsaved');

    // Ctrl+S on the canvas saves the drawing and removes its draft file.
    await enterEditMode(app, id);
    await app.session.click(await app.session.find(`${panel(id)} svg[data-tool]`));
    const [xid] = searchWindows(['--onlyvisible', '--name', '^Kelpa$']);
    xdotool('windowactivate', '--sync', xid);
    xdotool('key', '--clearmodifiers', 'ctrl+s');
    await waitUntil(async () => (await savedAnnotations(app, id)).length === 1, 'the saved rectangle');
    assert.deepEqual(await savedAnnotations(app, id), ['rect']);
    await waitUntil(() => !existsSync(draftOf(app, id)), 'the draft file removed');
    await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.drawingDirty === undefined', { args: [panel(id)] });
  } finally {
    await app.stop();
    app.cleanup();
  }
});

test('a backdrop that cannot be shown is said so over the fill, broken pixel data as a file cut short', async () => {
  const app = await App.start({ home: makeHome() });
  try {
    await app.waitForBoot();
    const whole = backdropPng();
    const cases = [
      ['whole', whole, false],
      ['cut short', whole.subarray(0, whole.length - 30), true],
      ['with broken pixel data', backdropPng({ breakPixels: true }), true],
    ];
    const ids = [];
    for (const [, png] of cases) ids.push(await seedBackdropDrawing(app, png));
    await app.session.navigate('kelpa://localhost/index.html');
    await app.waitForBoot();
    for (const [i, [what, , unreadable]] of cases.entries()) {
      await openDrawing(app, ids[i]);
      // The picture of a whole file shows; an unreadable one gets the notice instead.
      const shown = await app.session.waitFor(
        `const p = document.querySelector(arguments[0]);
         if (p?.querySelector('[data-backdrop-unreadable]')) return 'notice';
         return p?.querySelector('svg image[href^="blob:"]') ? 'picture' : null;`,
        { args: [panel(ids[i])] },
      );
      assert.equal(shown, unreadable ? 'notice' : 'picture', what);
    }
  } finally {
    await app.stop();
    app.cleanup();
  }
});
