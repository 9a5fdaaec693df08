// Drawing windows on the real program: a drawing with unsaved edits moves into a window of its own
// and back without losing a stroke, the window closes when the drawing goes to the Trash (its edits
// stay in the draft file), and quitting with an unsaved drawing window asks once for everything.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { randomUUID } from 'node:crypto';
import { App } from './lib/app.mjs';
import { descendants } from './lib/processes.mjs';
import { afterRender, HANG_MS, waitUntil } from './lib/wait.mjs';
import { listenTo, takeEvents } from './lib/events.mjs';
import { sql, select } from './lib/sql.mjs';
import { searchWindows } from './lib/xsearch.mjs';

const RECOVERED_TITLE = 'Восстановлены несохранённые правки';

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' });

// Gone, or ended and not yet reaped by its parent.
function ended(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return text.slice(text.lastIndexOf(')') + 2).startsWith('Z');
  } catch {
    return true;
  }
}

const draftOf = (app, id) => path.join(app.home.appData, 'drawings', 'drafts', `${id}.json`);

const panel = (id) => `[data-drawing-panel="${id}"]`;

// Waits for the element `selector` and answers its WebDriver reference.
async function element(app, selector, timeoutMs = HANG_MS) {
  await app.session.waitFor('return document.querySelector(arguments[0]) !== null', { args: [selector], timeoutMs });
  return app.session.find(selector);
}

// The page's offset on the screen: the pointer is moved to a known spot and the page reports
// where it saw it.
async function pageOrigin(app, title) {
  // The newest such window: the one of this run.
  const xid = searchWindows(['--onlyvisible', '--name', `^${title}$`]).at(-1);
  xdotool('windowactivate', '--sync', xid);
  const geometry = Object.fromEntries(
    xdotool('getwindowgeometry', '--shell', xid)
      .trim()
      .split('\n')
      .map((line) => line.split('=')),
  );
  await app.session.execute(
    "window.__kelpaPointer = null; document.addEventListener('mousemove', (e) => (window.__kelpaPointer = [e.clientX, e.clientY]));",
  );
  const probe = { x: Number(geometry.X) + 300, y: Number(geometry.Y) + 300 };
  xdotool('mousemove', probe.x, probe.y);
  xdotool('mousemove', probe.x + 1, probe.y + 1);
  const seen = await waitUntil(() => app.session.execute('return window.__kelpaPointer'), 'the pointer in the page');
  return { x: probe.x + 1 - seen[0], y: probe.y + 1 - seen[1] };
}

// A rectangle drawn with the rectangle tool across the middle of the drawing's canvas.
async function drawRectangle(app, id, title = 'Kelpa') {
  const origin = await pageOrigin(app, title);
  const centre = async (selector) => {
    const box = await app.session.execute(
      'const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x, r.y, r.width, r.height];',
      selector,
    );
    return box;
  };
  // The strip may still settle its rows after the panel appeared: measure and click again until
  // the tool is on.
  const tool = `${panel(id)} [data-drawing-tool=rect] button`;
  const pressed = () => app.session.execute('return document.querySelector(arguments[0])?.getAttribute("aria-pressed") === "true"', tool);
  for (let attempt = 0; attempt < 10 && !(await pressed()); attempt++) {
    const box = await centre(tool);
    const [tx, ty, tw, th] = box;
    xdotool('mousemove', Math.round(origin.x + tx + tw / 2), Math.round(origin.y + ty + th / 2));
    xdotool('click', 1);
    // Either the click turned the tool on, or the strip moved under the pointer and the click
    // went elsewhere: then measure and click again.
    await waitUntil(
      async () => (await pressed()) || JSON.stringify(await centre(tool)) !== JSON.stringify(box),
      'the rectangle tool on, or the strip moved',
    );
  }
  assert.equal(await pressed(), true, 'the rectangle tool is on');
  const [cx, cy, cw, ch] = await centre(`${panel(id)} svg[data-tool]`);
  const from = { x: origin.x + cx + cw * 0.3, y: origin.y + cy + ch * 0.3 };
  const to = { x: origin.x + cx + cw * 0.6, y: origin.y + cy + ch * 0.6 };
  xdotool('mousemove', Math.round(from.x), Math.round(from.y));
  xdotool('mousedown', 1);
  for (let i = 1; i <= 8; i++) {
    xdotool('mousemove', Math.round(from.x + ((to.x - from.x) * i) / 8), Math.round(from.y + ((to.y - from.y) * i) / 8));
  }
  xdotool('mouseup', 1);
  await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.drawingDirty === "true"', {
    args: [panel(id)],
  });
}

// Waits until the drawing's panel is dirty and shows `count` annotations.
async function waitForDirtyPanel(app, id, count) {
  await app.session.waitFor(
    `const root = document.querySelector(arguments[0]);
     return root?.dataset.drawingDirty === 'true' && root.querySelectorAll('[data-annotation-id]').length === arguments[1];`,
    { args: [panel(id), count] },
  );
}

const recoveredNoticeShown = (app) =>
  app.session.execute(
    'return [...document.querySelectorAll(".mantine-Notification-title")].some((n) => n.textContent.includes(arguments[0]))',
    RECOVERED_TITLE,
  );

// A started program with windows on and one blank drawing open in edit mode with a rectangle on it
// that is not saved.
async function startWithDirtyDrawing() {
  const app = await App.start();
  await app.waitForBoot();
  const id = randomUUID();
  const now = Date.now();
  await sql(
    app,
    'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, 'drawing', 'Plan', 0, 'default', 'default', 'blank', 800, 500, 0, ?, ?, 'desktop-test', 1)",
    [id, now, now],
  );
  await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true')");
  await app.session.navigate('kelpa://localhost/index.html');
  await app.waitForBoot();
  await app.session.clickOn('[data-nav-item=drawings]');
  await app.session.click(await element(app, `[data-drawing-card="${id}"], [data-drawing-row="${id}"]`));
  await app.session.click(await element(app, `${panel(id)} .noteSegment[data-drawing-mode=edit]`));
  await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.drawingMode === "edit"', { args: [panel(id)] });
  await drawRectangle(app, id);
  return { app, id, main: await app.session.windowHandle() };
}

// Clicks the panel header's action `key` ("openInWindow" or "returnToMain"), from the header's
// overflow menu when the header is too narrow to show it.
async function clickHeaderAction(app, id, key) {
  const selector = `[data-testid=panel-action-${key}]`;
  await app.session.waitFor(
    `const panel = document.querySelector(arguments[0]);
     if (!panel) return false;
     const direct = document.querySelector(arguments[1]);
     if (direct) { direct.click(); return true; }
     panel.querySelector('[data-testid=panel-overflow]')?.click();
     return false;`,
    { args: [panel(id), selector], intervalMs: 400 },
  );
}

// Opens the drawing in its window; answers the window's handle and whether the draft file was on
// disk by the time the window existed.
async function openInWindow(app, id) {
  const before = await app.session.windowHandles();
  await clickHeaderAction(app, id, 'openInWindow');
  const handle = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), 'the drawing window');
  const draftBeforeWindow = existsSync(draftOf(app, id));
  return { handle, draftBeforeWindow };
}

async function withDirtyDrawing(body) {
  const started = await startWithDirtyDrawing();
  try {
    await body(started);
  } finally {
    await started.app.stop();
    started.app.cleanup();
  }
}

test('a dirty drawing moves into its own window in edit mode with its edits, and back to a tab without the recovered notice', async () => {
  await withDirtyDrawing(async ({ app, id, main }) => {
    const { handle, draftBeforeWindow } = await openInWindow(app, id);
    assert.equal(draftBeforeWindow, true, 'the draft file was written before the window appeared');
    assert.equal(await app.session.execute('return document.querySelector(arguments[0])', panel(id)), null, 'the tab left');

    await app.session.switchTo(handle);
    await app.waitForBoot();
    await app.session.waitFor('return document.querySelector(arguments[0])?.dataset.drawingMode === "edit"', { args: [panel(id)] });
    await waitForDirtyPanel(app, id, 1);
    assert.equal(await recoveredNoticeShown(app), false);

    await clickHeaderAction(app, id, 'returnToMain');
    await waitUntil(async () => !(await app.session.windowHandles()).includes(handle), 'the drawing window to go');
    await app.session.switchTo(main);
    await waitForDirtyPanel(app, id, 1);
    // The notice would be shown with the draft that made the panel dirty: let the page render it.
    await afterRender(app);
    assert.equal(await recoveredNoticeShown(app), false, 'a hand-off is no recovery');
    assert.equal((await select(app, 'SELECT count(*) AS n FROM drawing_annotations WHERE drawing_id = ?', [id]))[0].n, 0, 'nothing was saved');
  });
});

test('trashing a drawing in the main window while it has its own window closes the window and keeps the draft', async () => {
  await withDirtyDrawing(async ({ app, id, main }) => {
    const { handle } = await openInWindow(app, id);
    await app.session.switchTo(handle);
    await app.waitForBoot();
    await waitForDirtyPanel(app, id, 1);
    await app.session.switchTo(main);

    // The card's menu, its delete entry and the confirmation.
    await app.session.execute(
      `const card = document.querySelector('[data-drawing-card="' + arguments[0] + '"], [data-drawing-row="' + arguments[0] + '"]');
       const box = card.getBoundingClientRect();
       card.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2, clientX: box.left + 20, clientY: box.top + 20 }));`,
      id,
    );
    await app.session.click(await element(app, '[data-row-menu-item=delete]'));
    await element(app, '.mantine-Modal-content button');
    await app.session.execute("const b = document.querySelectorAll('.mantine-Modal-content button'); b[b.length - 1].click();");

    await waitUntil(async () => !(await app.session.windowHandles()).includes(handle), 'the drawing window to close');
    await waitUntil(
      async () => (await select(app, 'SELECT is_deleted FROM entities WHERE id = ?', [id]))[0]?.is_deleted === 1,
      'the drawing in the Trash',
    );
    assert.equal(existsSync(draftOf(app, id)), true, 'the unsaved edits stay in the draft file');
  });
});

test('quitting with a dirty drawing window asks once; "Discard all" deletes its draft and every process ends', async () => {
  await withDirtyDrawing(async ({ app, id, main }) => {
    // The drawing window tells the others of its unsaved edits; the main page hears it too.
    await listenTo(app, ['drawing-window-state']);
    const { handle } = await openInWindow(app, id);
    await app.session.switchTo(handle);
    await app.waitForBoot();
    await waitForDirtyPanel(app, id, 1);
    await app.session.switchTo(main);
    // The main window learned that the drawing window holds unsaved edits.
    const heard = [];
    await waitUntil(async () => {
      heard.push(...(await takeEvents(app)));
      return heard.some((e) => e.payload?.drawingId === id && e.payload?.dirty);
    }, 'the main window to hear of the unsaved edits');

    const program = descendants(app.driver.pid).find((p) => p.comm === 'kelpa');
    assert.ok(program, 'the program runs');
    const processes = [program, ...descendants(program.pid)].map((p) => p.pid);
    const mainX = searchWindows(['--onlyvisible', '--name', '^Kelpa$']).at(-1);
    xdotool('windowactivate', '--sync', mainX, 'key', '--clearmodifiers', 'alt+F4');

    await element(app, '[data-drawing-close-dialog=exit]');
    const text = await app.session.execute("return document.querySelector('[data-drawing-close-dialog=exit]').textContent");
    assert.match(text, /Plan \(в окне\)/, 'the drawing is named with the in-window mark');
    assert.equal(existsSync(draftOf(app, id)), true);
    await app.session.clickOn('[data-drawing-close-answer=discard-all]');

    await waitUntil(() => !existsSync(draftOf(app, id)), 'the draft file to be deleted');
    await waitUntil(() => processes.every(ended), 'every process to end');
  });
});
