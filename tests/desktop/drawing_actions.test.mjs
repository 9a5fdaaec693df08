// The drawing actions of the real program: copying a drawing puts a PNG of the drawing's own size
// on the system clipboard, and exporting it from its card through the save dialog writes a file.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { randomUUID } from 'node:crypto';
import { App } from './lib/app.mjs';
import { decodePng } from './lib/png.mjs';
import { waitUntil } from './lib/wait.mjs';
import { visibleWindows, waitForFocusedWindow } from './lib/xfocus.mjs';
import { select, sql } from './lib/sql.mjs';

const WIDTH = 321;
const HEIGHT = 123;
const CORAL = [0xe2, 0x60, 0x3f];

// A drawing without backdrop on the default fill with one thick coral rectangle.
async function seedDrawing(app) {
  const id = randomUUID();
  const now = Date.now();
  await sql(
    app,
    'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, 'drawing', 'Seeded', 0, 'default', 'default', 'blank', ?, ?, 0, ?, ?, 'desktop-test', 1)",
    [id, WIDTH, HEIGHT, now, now],
  );
  await sql(
    app,
    'INSERT INTO drawing_annotations (id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, ?, 'rect', ?, ?, NULL, 0, ?, ?, 'desktop-test', 2)",
    [
      randomUUID(),
      id,
      JSON.stringify({ kind: 'rect', x: 40, y: 30, w: 200, h: 60 }),
      JSON.stringify({ colorToken: 'coral', strokeWidth: 12, halo: false }),
      now,
      now,
    ],
  );
  return id;
}

// The PNG on the clipboard, or null while there is none.
function clipboardPng() {
  try {
    const targets = execFileSync('xclip', ['-selection', 'clipboard', '-t', 'TARGETS', '-o'], { encoding: 'utf8', timeout: 3000 });
    if (!targets.split('\n').includes('image/png')) return null;
    return execFileSync('xclip', ['-selection', 'clipboard', '-t', 'image/png', '-o'], { timeout: 5000 });
  } catch {
    return null;
  }
}

function pixel(image, x, y) {
  const i = (y * image.width + x) * 4;
  return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 6);

function assertDrawingPicture(bytes) {
  const image = decodePng(bytes);
  assert.deepEqual([image.width, image.height], [WIDTH, HEIGHT]);
  // On the rectangle's left edge the coral stroke, in its middle the plain fill.
  assert.ok(near(pixel(image, 40, 60), CORAL), `stroke pixel ${pixel(image, 40, 60)}`);
  assert.ok(!near(pixel(image, 140, 60), CORAL), 'the inside is not stroked');
}

async function openDrawingsPlace(app, id) {
  await app.session.clickOn('[data-nav-item=drawings]');
  await app.session.waitFor('return document.querySelector(arguments[0]) !== null', {
    args: [`[data-drawing-card="${id}"], [data-drawing-row="${id}"]`],
  });
}

async function withSeededApp(body) {
  const app = await App.start();
  try {
    await app.waitForBoot();
    const id = await seedDrawing(app);
    // Read again from the database with the seeded drawing in it.
    await app.session.navigate('kelpa://localhost/index.html');
    await app.waitForBoot();
    await openDrawingsPlace(app, id);
    await body(app, id);
  } finally {
    await app.stop();
    app.cleanup();
  }
}

test('copy puts a PNG of the drawing at its own size on the clipboard', async () => {
  await withSeededApp(async (app, id) => {
    await app.session.clickOn(`[data-drawing-card="${id}"], [data-drawing-row="${id}"]`);
    const copy = `[data-drawing-panel="${id}"] [data-drawing-action=copy] button`;
    await app.session.waitFor('return document.querySelector(arguments[0]) !== null', { args: [copy] });
    await app.session.clickOn(copy);
    const bytes = await waitUntil(() => clipboardPng(), 'a PNG on the clipboard');
    assertDrawingPicture(bytes);
  });
});

test('export from the card writes the file chosen in the save dialog', async () => {
  await withSeededApp(async (app, id) => {
    const folder = path.join(app.home.root, 'exports');
    mkdirSync(folder, { recursive: true });
    await app.session.execute("window.__kelpaDev.adapter.setSetting('kelpa:drawing-export-last-dir', arguments[0])", folder);

    // The card's context menu, then its export entry.
    await app.session.execute(
      `const card = document.querySelector('[data-drawing-card="' + arguments[0] + '"], [data-drawing-row="' + arguments[0] + '"]');
       const box = card.getBoundingClientRect();
       card.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2, clientX: box.left + 20, clientY: box.top + 20 }));`,
      id,
    );
    await app.session.waitFor("return document.querySelector('[data-row-menu-item=export]') !== null");
    const item = await app.session.find('[data-row-menu-item=export]');
    const before = visibleWindows();
    await app.session.click(item);

    // The save dialog opens in the last export folder with the drawing's title as the name; accept
    // it once it has the keyboard.
    await waitForFocusedWindow(before, 'the save dialog with the keyboard');
    execFileSync('xdotool', ['key', '--clearmodifiers', 'Return']);

    const target = path.join(folder, 'Seeded.png');
    await waitUntil(() => existsSync(target), `the export at ${target}`);
    await waitUntil(() => {
      try {
        decodePng(readFileSync(target));
        return true;
      } catch {
        return false;
      }
    }, 'a complete PNG');
    assertDrawingPicture(readFileSync(target));
  });
});

// A real right click at the middle of the drawing's card.
async function rightClickCard(app, id) {
  const point = await app.session.pointAt(`[data-drawing-card="${id}"]`);
  const window = execFileSync('xdotool', ['getactivewindow'], { encoding: 'utf8' }).trim();
  execFileSync('xdotool', ['mousemove', '--window', window, String(point.x), String(point.y), 'click', '3']);
}

async function menuEntry(app, id, entry) {
  await rightClickCard(app, id);
  const item = `[data-row-menu-item="${entry}"]`;
  await app.session.waitFor('return document.querySelector(arguments[0]) !== null', { args: [item] });
  await app.session.clickOn(item);
  await app.session.waitFor("return document.querySelector('[data-entity-tags-color-popover]') !== null");
}

test('the card menu tags and colours a drawing, and a tag filter finds it', async () => {
  await withSeededApp(async (app, id) => {
    const card = `[data-drawing-card="${id}"]`;
    // Tags: a new tag typed into the popover lands on the card's caption.
    await menuEntry(app, id, 'tags');
    const input = await app.session.find('[data-entity-tags-color-popover] [data-tag-create-input]');
    await app.session.sendKeys(input, 'Field trip\uE007');
    await app.session.waitFor(
      "return [...document.querySelectorAll('[data-entity-tags-color-popover] input[type=checkbox]')].some((c) => c.checked)",
    );
    execFileSync('xdotool', ['key', '--clearmodifiers', 'Escape']);
    await app.session.waitFor("return document.querySelector('[data-entity-tags-color-popover]') === null");
    await app.session.waitFor(
      `return document.querySelector(arguments[0])?.closest('.drawingCardCell')?.querySelector('.noteTagChip')?.textContent === '#Field trip'`,
      { args: [card] },
    );

    // Colour: a swatch tints the card and is written to the database.
    await menuEntry(app, id, 'color');
    await app.session.clickOn('[data-entity-tags-color-popover] [data-color-swatch="sky"]');
    await app.session.waitFor('return document.querySelector(arguments[0])?.classList.contains("cSky")', { args: [card] });
    const rows = await select(app, 'SELECT color FROM entities WHERE id = ?', [id]);
    assert.equal(rows[0].color, 'sky');

    // The drawing open in the panel is listed by the open place; its tag condition keeps it there.
    await app.session.clickOn(card);
    await app.session.clickOn('[data-nav-item=opened]');
    await app.session.waitFor('return document.querySelector(arguments[0]) !== null', { args: [card] });
    const search = await app.session.find('[data-testid="place-frame"] input');
    await app.session.sendKeys(search, '#Field');
    await app.session.waitFor("return document.querySelector('[data-testid=\"filter-panel\"]')?.textContent.includes('Field trip')");
    await app.session.sendKeys(search, '\uE007');
    await app.session.waitFor(
      `const field = document.querySelector('[data-testid="place-frame"] input');
       return field.value === '' && document.querySelector(arguments[0]) !== null;`,
      { args: [card] },
    );
  });
});
