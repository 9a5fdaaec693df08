// The start-up scans of drawing files on the real program: a data folder seeded with backdrops,
// staged exports, quarantined copies, drafts, thumbnails and capture frames is brought back in line
// with the database when the main window starts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { randomUUID } from "node:crypto";
import { App, makeHome } from "./lib/app.mjs";
import { recordNotices, waitForNotice } from "./lib/notices.mjs";
import { HANG_MS } from "./lib/wait.mjs";

const DAY = 24 * 60 * 60 * 1000;
const pad = (n, w = 2) => String(n).padStart(w, "0");
const frameName = (ms) => {
  const d = new Date(ms);
  return `${pad(d.getFullYear(), 4)}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}_${pad(d.getHours())}-${pad(d.getMinutes())}-${pad(d.getSeconds())}.png`;
};

async function sql(app, db, query, values = []) {
  const reply = await app.invoke("sql.execute", { db, query, values });
  assert.equal(reply.ok, true, reply.error);
}

async function insertDrawing(app, db, id, hasBackdrop, localSeq) {
  const now = Date.now();
  await sql(
    app,
    db,
    "INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) " +
      "VALUES (?, 'drawing', 't', ?, 'default', 'default', 'capture', 10, 10, 0, ?, ?, 'desktop-test', ?)",
    [id, hasBackdrop ? 1 : 0, now, now, localSeq],
  );
}

function draftText(id) {
  const annotation = {
    id: "a1",
    drawingId: id,
    type: "rect",
    geometry: { kind: "rect", x: 1, y: 1, w: 2, h: 2 },
    style: { colorToken: "ink-dark", strokeWidth: 2 },
    text: null,
    z: 0,
    createdAt: 1,
    updatedAt: 1,
    deviceId: "x",
    localSeq: 0,
    isDeleted: false,
  };
  return JSON.stringify({
    version: 2,
    drawingId: id,
    annotations: [annotation],
    hasBackdrop: true,
    savedAt: 1,
    baseFingerprint: "c1:0",
  });
}

const list = (dir) => (existsSync(dir) ? readdirSync(dir).sort() : []);

async function settle(check, timeoutMs = HANG_MS) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try {
      return check();
    } catch (err) {
      if (Date.now() > end) throw err;
      await new Promise((r) => setTimeout(r, 200));
    }
  }
}

test("a start brings the drawings folder in line with the database", async () => {
  const home = makeHome();
  const ids = Object.fromEntries(
    [
      "claimed",
      "released",
      "orphan",
      "comesBack",
      "expired",
      "waiting",
      "gone",
      "bad",
    ].map((k) => [k, randomUUID()]),
  );

  const first = await App.start({ home });
  try {
    await first.waitForBoot();
    const db = (await first.invoke("get_db_url")).value;
    assert.equal((await first.invoke("sql.load", { db })).ok, true);
    await insertDrawing(first, db, ids.claimed, true, 6);
    await insertDrawing(first, db, ids.released, false, 2);
    await insertDrawing(first, db, ids.comesBack, true, 3);
  } finally {
    await first.stop();
  }

  const drawings = path.join(home.appData, "drawings");
  const trash = path.join(drawings, ".trash");
  const drafts = path.join(drawings, "drafts");
  const thumbs = path.join(drawings, "thumbs-v3");
  const legacyThumbs = path.join(drawings, "thumbs");
  const frames = path.join(home.appData, "capture-tmp");
  for (const dir of [trash, drafts, thumbs, legacyThumbs, frames])
    mkdirSync(dir, { recursive: true });
  const now = Date.now();
  const put = (dir, name, content = "png") =>
    writeFileSync(path.join(dir, name), content);

  put(drawings, `${ids.claimed}.png`);
  put(drawings, `${ids.released}.png`);
  put(drawings, `${ids.orphan}.png`);
  put(drawings, `${ids.claimed}.k3f9.export.png`);
  put(drawings, "notes.txt");
  put(trash, `${ids.comesBack}.${now - DAY}.png`, "restored pixels");
  put(trash, `${ids.expired}.${now - 31 * DAY}.png`);
  put(trash, `${ids.waiting}.${now - 2 * DAY}.png`);
  put(trash, `${ids.waiting}.0123.png`);
  put(drafts, `${ids.claimed}.json`, draftText(ids.claimed));
  put(drafts, `${ids.claimed}.json.tmp`, '{"vers');
  put(drafts, `${ids.gone}.json`, draftText(ids.gone));
  put(drafts, `${ids.bad}.json`, "not a draft");
  put(thumbs, `${ids.claimed}.6.any.jpg`);
  put(thumbs, `${ids.claimed}.5.any.jpg`);
  put(thumbs, `${ids.claimed}.6.jpg`);
  put(thumbs, `${ids.gone}.1.light.jpg`);
  put(thumbs, "notes.txt");
  put(legacyThumbs, `${ids.claimed}.3.png`);
  const staleFrame = frameName(now - DAY - 60_000);
  const freshFrame = frameName(now - 60_000);
  put(frames, staleFrame);
  put(frames, freshFrame);
  put(frames, "other.png");

  const second = await App.start({ home });
  try {
    await second.waitForBoot();
    await settle(() => {
      assert.deepEqual(
        list(drawings).filter((n) => n.endsWith(".png") || n.endsWith(".txt")),
        [`${ids.claimed}.png`, `${ids.comesBack}.png`, "notes.txt"].sort(),
      );
      const quarantined = list(trash);
      assert.equal(quarantined.length, 4, quarantined.join(", "));
      assert.ok(
        quarantined.some((n) =>
          new RegExp(`^${ids.released}\\.\\d+\\.png$`).test(n),
        ),
      );
      assert.ok(
        quarantined.some((n) =>
          new RegExp(`^${ids.orphan}\\.\\d+\\.png$`).test(n),
        ),
      );
      assert.ok(quarantined.includes(`${ids.waiting}.${now - 2 * DAY}.png`));
      assert.ok(quarantined.includes(`${ids.waiting}.0123.png`));
      assert.deepEqual(
        list(drafts),
        [`${ids.bad}.json`, `${ids.claimed}.json`].sort(),
      );
      assert.deepEqual(
        list(thumbs),
        [`${ids.claimed}.6.any.jpg`, "notes.txt"].sort(),
      );
      assert.deepEqual(list(legacyThumbs), []);
      assert.deepEqual(list(frames), [freshFrame, "other.png"].sort());
    });
  } finally {
    await second.stop();
    second.cleanup();
  }
});

test("a start over a database that lost its drawings halts the backdrop scan and moves nothing", async () => {
  const home = makeHome();
  const first = await App.start({ home });
  await first.waitForBoot();
  await first.stop();

  const drawings = path.join(home.appData, "drawings");
  const trash = path.join(drawings, ".trash");
  mkdirSync(trash, { recursive: true });
  const orphans = [randomUUID(), randomUUID(), randomUUID()];
  for (const id of orphans)
    writeFileSync(path.join(drawings, `${id}.png`), "png");
  writeFileSync(path.join(drawings, `${orphans[0]}.export.png`), "png");
  const old = `${randomUUID()}.${Date.now() - 40 * DAY}.png`;
  writeFileSync(path.join(trash, old), "png");

  const second = await App.start({ home });
  try {
    // Recorded from before the boot: the notice closes on its own.
    await recordNotices(second);
    await second.waitForBoot();
    const notice = await waitForNotice(second, /Скан подложек|Backdrop scan/);
    assert.match(notice.title, /Скан подложек остановлен|Backdrop scan stopped/);
    assert.match(notice.message, /: 3\./);
    assert.deepEqual(
      list(drawings).filter((n) => n.endsWith(".png")),
      [...orphans.map((id) => `${id}.png`), `${orphans[0]}.export.png`].sort(),
    );
    assert.deepEqual(list(trash), [old]);
  } finally {
    await second.stop();
    second.cleanup();
  }
});
