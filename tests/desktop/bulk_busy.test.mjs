// An action over a selection of a few thousand notes in the real program: from the click until it is
// done the selection bar shows that it is working, and a second click meanwhile starts nothing (each
// note is written once). Restore in the trash, then Pin in the notes place.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { App } from './lib/app.mjs';
import { select, sql } from './lib/sql.mjs';
import { waitUntil } from './lib/wait.mjs';

const COUNT = 3000;

// Each frame from now on: whether the busy mark and the selection bar show; and how many frames had
// been painted at the first click.
const RECORD_FRAMES = `
  const frames = [];
  window.kelpaBusyFrames = frames;
  window.kelpaClickFrame = null;
  document.addEventListener('click', () => { window.kelpaClickFrame ??= frames.length; }, { capture: true, once: true });
  const tick = () => {
    frames.push({ mark: !!document.querySelector('[data-bulk-busy-mark]'), bar: !!document.querySelector('[data-selection-bar]') });
    if (frames.length < 100000 && frames.at(-1).bar) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
`;

async function goTo(app, place) {
  await app.session.clickOn(`[data-nav-item=${place}]`);
  await app.session.waitFor(`return document.querySelector('[data-nav-item=${place}]')?.getAttribute('aria-current') === 'page'`);
}

// Selects every listed note: "Select" in the first card's menu, then select all.
async function selectAll(app) {
  await app.session.waitFor("return document.querySelector('[data-note-card]') !== null");
  await app.session.execute(
    `const el = document.querySelector('[data-note-card]');
     const r = el.getBoundingClientRect();
     el.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 20, button: 2 }));`,
  );
  await app.session.clickOn('[data-row-menu-item=select]');
  await app.session.clickOn('[data-select-all]');
  await app.session.waitFor("return document.querySelector('[data-selection-count]')?.textContent === arguments[0]", { args: [String(COUNT)] });
}

const maxSeq = async (app) => (await select(app, "SELECT COALESCE(MAX(local_seq), 0) AS seq FROM entities"))[0].seq;

// Clicks the bulk action twice, the second time while the first runs; waits until `done` holds and
// the bar has gone; checks what every frame showed meanwhile and that each note was written once.
async function clickTwice(app, action, done) {
  const before = await maxSeq(app);
  await app.session.execute(RECORD_FRAMES);
  await app.session.clickOn(`[data-bulk-action=${action}]`);
  const second = await app.session.find(`[data-bulk-action=${action}]`).catch(() => null);
  if (second !== null) await app.session.click(second).catch(() => undefined);
  await waitUntil(done, `the ${action} of every note`);
  await app.session.waitFor("return document.querySelector('[data-selection-bar]') === null");
  const { frames, clicked } = await app.session.execute('return { frames: window.kelpaBusyFrames, clicked: window.kelpaClickFrame }');
  const first = frames.findIndex((frame) => frame.mark);
  assert.ok(first >= 0, 'the busy mark showed');
  // The first frame painted after the click shows the mark (or the one after it, should the click
  // come in just as a frame is painted).
  assert.ok(clicked !== null && first - clicked <= 1, `the busy mark came ${first - clicked} frames after the click`);
  const unmarked = frames.slice(first).filter((frame) => frame.bar && !frame.mark);
  assert.equal(unmarked.length, 0, 'the bar showed without the busy mark before the action was done');
  // Every note was written once: a second write would have given each note a new sequence number.
  const after = await select(app, 'SELECT COUNT(*) AS n, MAX(local_seq) AS seq FROM entities WHERE local_seq > ?', [before]);
  assert.deepEqual({ n: after[0].n, grown: after[0].seq - before }, { n: COUNT, grown: COUNT });
}

test('a bulk action shows busy until done, and a second click starts nothing', async () => {
  const app = await App.start();
  try {
    await app.waitForBoot();
    const now = Date.now();
    await sql(
      app,
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${COUNT})
       INSERT INTO entities (id, kind, title, body, is_deleted, deleted_at, created_at, updated_at, device_id, local_seq)
       SELECT printf('bulk-%05d', i), 'note', printf('Bulk %d', i), printf('Bulk %d\nbody', i), 1, ?, ?, ?, 'test-device', 0 FROM n`,
      [now, now, now],
    );
    await goTo(app, 'trash');
    await selectAll(app);
    await clickTwice(app, 'restore', async () => (await select(app, "SELECT COUNT(*) AS n FROM entities WHERE kind = 'note' AND is_deleted = 0"))[0].n === COUNT);

    await goTo(app, 'notes');
    await selectAll(app);
    await clickTwice(app, 'pin', async () => (await select(app, "SELECT COUNT(*) AS n FROM entities WHERE kind = 'note' AND is_pinned = 1"))[0].n === COUNT);
  } finally {
    await app.stop();
    app.cleanup();
  }
});
