// The keys of a drawing in edit mode, in the real program with real keys: the drawing takes only
// the keys pressed while the focus is inside its panel. Escape, Delete and Ctrl+Z pressed in the
// notes list beside it or with the sidebar's settings open go to their owners; the first Escape past an open
// toolbar tooltip still reaches the drawing.
import { test, before, after } from 'node:test';
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { App } from './lib/app.mjs';
import { sql } from './lib/sql.mjs';
import { afterRender, waitUntil } from './lib/wait.mjs';
import { searchWindows } from './lib/xsearch.mjs';

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' });

let app;
let id;
const panel = () => `[data-drawing-panel="${id}"]`;
const shape = () => `${panel()} [data-annotation-id]`;

// A drawing with one wide rectangle, so that a press on its left edge selects it.
async function seedDrawing() {
  const drawing = randomUUID();
  const now = Date.now();
  await sql(
    app,
    'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, 'drawing', 'Keys', 0, 'default', 'default', 'blank', 800, 500, 0, ?, ?, 'desktop-test', 1)",
    [drawing, now, now],
  );
  await sql(
    app,
    'INSERT INTO drawing_annotations (id, drawing_id, type, geometry, style, text, z, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, ?, 'rect', ?, ?, NULL, 0, ?, ?, 'desktop-test', 2)",
    [
      randomUUID(),
      drawing,
      JSON.stringify({ kind: 'rect', x: 100, y: 100, w: 500, h: 250 }),
      JSON.stringify({ colorToken: 'coral', strokeWidth: 6, halo: false }),
      now,
      now,
    ],
  );
  return drawing;
}

// Where the page's (0, 0) is on the screen: the pointer goes to a known spot and the page says where it saw it.
async function pageOrigin() {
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

let origin;

// A real click at a point of the element `selector` that the script `where` gives from its box `r`,
// once that point shows the element (nothing moving or lying over it; of several matches, the one
// that shows).
async function clickAt(selector, where = 'return [r.x + r.width / 2, r.y + r.height / 2];') {
  const [x, y] = await app.session.waitFor(
    `for (const element of document.querySelectorAll(arguments[0])) {
       const r = element.getBoundingClientRect();
       const point = (() => { ${where} })();
       if (element.contains(document.elementFromPoint(point[0], point[1]))) return point;
     }
     return null;`,
    { args: [selector] },
  );
  xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y));
  xdotool('click', 1);
}

const waitFor = (script, what, ...args) => app.session.waitFor(script, { args });

// A real key press, answered once the page has seen it and rendered what it caused.
async function key(name, seenAs) {
  await app.session.execute(
    "window.__keysSeen ??= []; if (!window.__keysRecorded) { window.__keysRecorded = true; window.addEventListener('keydown', (e) => window.__keysSeen.push(e.key), true); }",
  );
  const before = await app.session.execute('return window.__keysSeen.length');
  xdotool('key', '--clearmodifiers', name);
  await waitFor('return window.__keysSeen.slice(arguments[0]).includes(arguments[1])', `the page to see ${name}`, before, seenAs);
  await afterRender(app);
}
const selected = () => app.session.execute('return document.querySelector(arguments[0])?.dataset.selected === "true"', shape());
const shapes = () => app.session.execute('return document.querySelectorAll(arguments[0]).length', shape());
const filterPanelOpen = () =>
  app.session.execute('return document.querySelector(\'[data-testid="filter-panel"]\')?.hidden === false');

// The rectangle's left edge (the box of its outline's middle line), where the press selects it.
const selectShape = async () => {
  await clickAt(shape(), 'return [r.x + 1, r.y + r.height / 2];');
  await waitFor('return document.querySelector(arguments[0])?.dataset.selected === "true"', 'the rectangle selected', shape());
};

before(async () => {
  app = await App.start();
  await app.waitForBoot();
  id = await seedDrawing();
  await app.session.navigate('kelpa://localhost/index.html');
  await app.waitForBoot();
  await app.session.clickOn('[data-nav-item=drawings]');
  const card = `[data-drawing-card="${id}"], [data-drawing-row="${id}"]`;
  await waitFor('return document.querySelector(arguments[0]) !== null', 'the card', card);
  await app.session.clickOn(card);
  await waitFor('return document.querySelector(arguments[0]) !== null', 'the canvas', `${panel()} svg[data-tool]`);
  await app.session.clickOn(`${panel()} [data-drawing-mode=edit]`);
  await waitFor('return document.querySelector(arguments[0])?.dataset.drawingMode === "edit"', 'edit mode', panel());
  await waitFor('return document.querySelector(arguments[0]) !== null', 'the toolbar', `${panel()} [data-drawing-tool=select] button`);
  // The notes beside the drawing: their list has a filter panel.
  await app.session.clickOn('[data-nav-item=notes]');
  await waitFor('return document.querySelector(\'[data-testid="filter-panel-toggle"]\') !== null', 'the notes list');
  origin = await pageOrigin();
});

after(async () => {
  await app?.stop();
  app?.cleanup();
});

test("Escape, Delete and Ctrl+Z pressed in the list are the list's, not the drawing's", async () => {
  await selectShape();

  // The filter panel of the list, opened with the pointer: Escape closes it, the shape stays selected.
  await clickAt('[data-testid="filter-panel-toggle"]');
  await waitUntil(filterPanelOpen, 'the filter panel open');
  await key('Escape', 'Escape');
  await waitUntil(async () => !(await filterPanelOpen()), 'Escape to close the filter panel');
  await waitUntil(selected, 'the shape still selected');

  // Delete with the focus on the list's button deletes nothing.
  await waitFor(
    'return document.activeElement?.closest(\'[data-testid="top-bar"]\') !== null',
    'the focus in the top bar',
  );
  await key('Delete', 'Delete');
  if ((await shapes()) !== 1 || !(await selected())) throw new Error('Delete in the list removed the shape of the drawing');
  // Delete in the drawing does.
  await selectShape();
  await key('Delete', 'Delete');
  await waitUntil(async () => (await shapes()) === 0, 'Delete in the drawing to remove the shape');

  // Ctrl+Z with the focus on the list's button undoes nothing; in the drawing it brings the shape back.
  await clickAt('[data-testid="filter-panel-toggle"]');
  await waitUntil(filterPanelOpen, 'the filter panel open again');
  await key('ctrl+z', 'z');
  await key('Escape', 'Escape');
  await waitUntil(async () => !(await filterPanelOpen()), 'Escape to close the filter panel again');
  if ((await shapes()) !== 0) throw new Error('Ctrl+Z in the list undid the deletion in the drawing');
  await clickAt(`${panel()} svg[data-tool]`, 'return [r.x + r.width - 20, r.y + r.height - 20];');
  await key('ctrl+z', 'z');
  await waitUntil(async () => (await shapes()) === 1, 'Ctrl+Z in the drawing to bring the shape back');
});

test('Escape on the sidebar settings returns to the navigation', async () => {
  // The select tool and nothing selected: the drawing's own Escape would close it.
  await clickAt(`${panel()} svg[data-tool]`, 'return [r.x + r.width - 20, r.y + r.height - 20];');
  await waitUntil(async () => !(await selected()), 'nothing selected');
  await app.session.clickOn('.sidebarProfile');
  await app.session.clickOn('[data-testid=profile-open-settings]');
  await waitFor("return document.querySelector('[data-testid=settings-page]') !== null", 'the settings page');
  await key('Escape', 'Escape');
  await waitFor(
    "return document.querySelector('[data-testid=settings-page]') === null && document.querySelector('[data-nav-item=drawings]') !== null",
    'Escape to return to the navigation',
  );
});

test('the first Escape past an open toolbar tooltip leaves fullscreen', async () => {
  await app.session.clickOn(`${panel()} [data-drawing-action="fullscreen"] button`);
  await waitFor('return document.querySelector(arguments[0])?.dataset.drawingFullscreen === "true"', 'fullscreen', panel());
  await afterRender(app);
  // The pointer comes to rest on the select tool, whose tooltip shows; a click there keeps it open.
  const tool = `${panel()} [data-drawing-tool="select"] button`;
  const [x, y] = await app.session.waitFor(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     const point = [r.x + r.width / 2, r.y + r.height / 2];
     return document.querySelector(arguments[0]).contains(document.elementFromPoint(...point)) ? point : null;`,
    { args: [tool] },
  );
  xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y + 40));
  xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y));
  await waitFor("return document.querySelector('[role=\"tooltip\"]') !== null", 'the tooltip of the select tool');
  xdotool('click', 1);
  await afterRender(app);
  await key('Escape', 'Escape');
  await waitFor('return document.querySelector(arguments[0])?.dataset.drawingFullscreen === undefined', 'one Escape to leave fullscreen', panel());
});
