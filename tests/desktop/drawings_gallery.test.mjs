// The drawings gallery of the real program, measured on the screen: every card of the same shape is
// as wide as the others, the last row's included, and each card shows its whole picture, in its
// own proportions, above the caption.
import { test } from "node:test";
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { App, SCREENSHOT_ENV } from "./lib/app.mjs";
import { decodePng } from "./lib/png.mjs";
import { afterRender, waitUntil } from "./lib/wait.mjs";
import { sql } from "./lib/sql.mjs";

const WIDTH = 1600;
const HEIGHT = 900;
const CORAL = [0xe2, 0x60, 0x3f];
// A frame drawn along the drawing's edges: its four strokes show whether the picture is whole.
const FRAME = { kind: "rect", x: 40, y: 40, w: WIDTH - 80, h: HEIGHT - 80 };
const DRAWINGS = 4;

async function seedFramedDrawing(app, index) {
  const id = randomUUID();
  const now = Date.now() - index * 60_000;
  await sql(
    app,
    "INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) " +
      "VALUES (?, 'drawing', ?, 0, 'default', 'default', 'blank', ?, ?, 0, ?, ?, 'desktop-test', ?)",
    [id, `Framed ${index}`, WIDTH, HEIGHT, now, now, 2 * index + 1],
  );
  await sql(
    app,
    "INSERT INTO drawing_annotations (id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq) " +
      "VALUES (?, ?, 'rect', ?, ?, NULL, 0, ?, ?, 'desktop-test', ?)",
    [
      randomUUID(),
      id,
      JSON.stringify(FRAME),
      JSON.stringify({ colorToken: "coral", strokeWidth: 24, halo: false }),
      now,
      now,
      2 * index + 2,
    ],
  );
  return id;
}

const near = (rgba, colour) =>
  colour.every((v, i) => Math.abs(rgba[i] - v) <= 24);

function pixel(image, x, y) {
  const i = (Math.round(y) * image.width + Math.round(x)) * 4;
  return [image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]];
}

/** The runs of coral along a line of the screenshot, as [first, last] offsets from its start. */
function coralRuns(image, from, to) {
  const steps = Math.round(
    Math.max(Math.abs(to[0] - from[0]), Math.abs(to[1] - from[1])),
  );
  const runs = [];
  for (let s = 0; s <= steps; s += 1) {
    const x = from[0] + ((to[0] - from[0]) * s) / steps;
    const y = from[1] + ((to[1] - from[1]) * s) / steps;
    if (!near(pixel(image, x, y), CORAL)) continue;
    const last = runs.at(-1);
    if (last !== undefined && last[1] === s - 1) last[1] = s;
    else runs.push([s, s]);
  }
  return runs;
}

/**
 * The cards and their captions on the screen and a screenshot of it, once every thumbnail has been
 * decoded and drawn and the layout and the thumbnails held still across the screenshot: after a
 * resize the gallery lays itself out again and makes thumbnails for the new size, and on a busy
 * machine that can come between a measure and the screenshot.
 */
async function cardsOnScreen(app) {
  const measure = () =>
    app.session.execute(
      `const cards = [...document.querySelectorAll('[data-drawing-card]')];
       if (cards.length !== arguments[0] || !cards.every((card) => card.dataset.thumb === 'ready' && card.querySelector('img')?.complete)) return null;
       return cards.map((card) => {
         const box = (el) => { const r = el.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width }; };
         return { card: box(card), caption: box(card.parentElement.querySelector('.drawingCardCaption')), src: card.querySelector('img').src };
       });`,
      DRAWINGS,
    );
  return waitUntil(async () => {
    const before = await measure();
    if (before === null) return null;
    // A thumbnail made again for the new size is loaded before it is decoded, and painted after.
    await app.session.executeAsync(
      `const done = arguments[0];
       Promise.all([...document.querySelectorAll('[data-drawing-card] img')].map((img) => img.decode().catch(() => undefined))).then(() => done(true));`,
    );
    await afterRender(app);
    const png = await app.session.cmd("GET", "/screenshot");
    const after = await measure();
    if (JSON.stringify(before) !== JSON.stringify(after)) return null;
    return { cards: after, image: decodePng(Buffer.from(png, "base64")) };
  }, "the gallery drawn and still");
}

async function setSize(app, width, height) {
  await app.session.setRect({ width, height });
  await app.session.waitFor(
    "return window.innerWidth === arguments[0] && window.innerHeight === arguments[1]",
    { args: [width, height] },
  );
}

test("gallery cards of one shape are equally wide and show their whole picture above the caption", async () => {
  const app = await App.start({ env: SCREENSHOT_ENV });
  try {
    await app.waitForBoot();
    for (let i = 0; i < DRAWINGS; i += 1) await seedFramedDrawing(app, i);
    await app.session.navigate("kelpa://localhost/index.html");
    await app.waitForBoot();
    await app.session.click(await app.session.find("[data-nav-item=drawings]"));
    // A window as wide as the default one and a wide one: two cards a row, then three and one left over.
    for (const [width, height] of [
      [1100, 720],
      [1600, 1000],
    ]) {
      await setSize(app, width, height);
      const { cards, image } = await cardsOnScreen(app);
      const widths = cards.map(({ card }) => Math.round(card.width));
      assert.ok(
        Math.max(...widths) - Math.min(...widths) <= 1,
        `${width}px: the cards' widths ${widths}`,
      );
      for (const [index, { card, caption }] of cards.entries()) {
        const where = `${width}px, card ${index}`;
        const middleX = (card.left + card.right) / 2;
        const middleY = (card.top + caption.top) / 2;
        // Down the middle: the frame's top and bottom strokes, both above the caption.
        const down = coralRuns(
          image,
          [middleX, card.top + 2],
          [middleX, card.bottom - 2],
        );
        assert.equal(
          down.length,
          2,
          `${where}: the frame's strokes down the middle ${JSON.stringify(down)}`,
        );
        assert.ok(
          card.top + 2 + down[1][1] < caption.top,
          `${where}: the bottom stroke ends above the caption`,
        );
        // Across: the left and right strokes; the frame keeps the drawing's proportions.
        const across = coralRuns(
          image,
          [card.left + 2, middleY],
          [card.right - 2, middleY],
        );
        assert.equal(
          across.length,
          2,
          `${where}: the frame's strokes across ${JSON.stringify(across)}`,
        );
        const frameWidth = across[1][1] - across[0][0];
        const frameHeight = down[1][1] - down[0][0];
        const expected = (FRAME.w + 24) / (FRAME.h + 24);
        assert.ok(
          Math.abs(frameWidth / frameHeight - expected) < 0.05,
          `${where}: the frame's proportions ${frameWidth}x${frameHeight}`,
        );
      }
    }
  } finally {
    await app.stop();
    app.cleanup();
  }
});
