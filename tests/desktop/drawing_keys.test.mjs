// The keys of a drawing in edit mode, in the real program with real keys: the drawing takes only
// the keys pressed while the focus is inside its panel. Escape, Delete and Ctrl+Z pressed in the
// notes list beside it or with the sidebar's settings open go to their owners; the first Escape past an open
// toolbar tooltip still reaches the drawing. Escape in the drawing with nothing to cancel goes on to
// the window, as with the focus anywhere else (a table of drawing states, focus places and open pages).
import { test, before, after } from 'node:test';
import { execFileSync } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { App } from './lib/app.mjs';
import { sql } from './lib/sql.mjs';
import { afterRender, HANG_MS, waitUntil } from './lib/wait.mjs';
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

// The point of the element `selector` that the script `where` gives from its box `r`, once that
// point shows the element (nothing lying over it; of several matches, the one that shows) and the
// element has stayed put for four frames. The panel lays itself out in steps as it enters or leaves
// full screen (the toolbar's groups and the canvas's fit follow its measured size a render later):
// a point read at the first step would be pressed where the element no longer is.
async function stillPoint(selector, where = 'return [r.x + r.width / 2, r.y + r.height / 2];') {
  const script = `const [selector, done] = arguments;
    const look = () => {
      for (const element of document.querySelectorAll(selector)) {
        const r = element.getBoundingClientRect();
        const point = (() => { ${where} })();
        if (element.contains(document.elementFromPoint(point[0], point[1]))) return { element, point, box: [r.x, r.y, r.width, r.height].join() };
      }
      return null;
    };
    const seen = [];
    const frame = () => {
      const now = look();
      if (now === null || (seen.length > 0 && (now.element !== seen[0].element || now.box !== seen[0].box))) return done(null);
      seen.push(now);
      if (seen.length < 4) return requestAnimationFrame(frame);
      done(now.point);
    };
    requestAnimationFrame(frame);`;
  return waitUntil(() => app.session.executeAsync(script, selector).catch(() => null), `${selector} to stay put`).catch(async (err) => {
    const boxes = await app.session.execute(
      "return [...document.querySelectorAll(arguments[0])].map((e) => JSON.stringify(e.getBoundingClientRect())).join(' ') || 'none'",
      selector,
    );
    throw new Error(`${err.message} (its boxes: ${boxes})`);
  });
}

// A real click at a point of the element `selector` (see stillPoint).
async function clickAt(selector, where) {
  const [x, y] = await stillPoint(selector, where);
  xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y));
  xdotool('click', 1);
}

const waitFor = (script, what, ...args) => app.session.waitFor(script, { args });

// A real key press, answered once the page has seen it and rendered what it caused. With a mouse
// button held, the press leaves the pointer alone (clearing the modifiers would release the button).
async function key(name, seenAs, { holdingButton = false } = {}) {
  await app.session.execute(
    "window.__keysSeen ??= []; if (!window.__keysRecorded) { window.__keysRecorded = true; window.addEventListener('keydown', (e) => window.__keysSeen.push(e.key), true); }",
  );
  const before = await app.session.execute('return window.__keysSeen.length');
  xdotool('key', ...(holdingButton ? [] : ['--clearmodifiers']), name);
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
  // It comes from below, so that the tool sees it enter; should the toolbar still move the tool from
  // under it before the tooltip shows, it follows the tool.
  const tool = `${panel()} [data-drawing-tool="select"] button`;
  const end = Date.now() + HANG_MS;
  for (;;) {
    const [x, y] = await stillPoint(tool);
    xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y + 40));
    xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y));
    const seen = await waitUntil(
      () =>
        app.session.execute(
          `const [tool, x, y] = arguments;
           if (document.querySelector('[role="tooltip"]') !== null) return 'shown';
           return document.querySelector(tool)?.contains(document.elementFromPoint(x, y)) ? null : 'moved';`,
          tool,
          x,
          y,
        ),
      'the tooltip of the select tool',
      Math.max(0, end - Date.now()),
    ).catch(async (err) => {
      const shown = await app.session.execute(
        `const name = (e) => (e ? e.tagName.toLowerCase() + (e.getAttribute('aria-label') ? ' "' + e.getAttribute('aria-label') + '"' : '') : 'nothing');
         const at = document.elementFromPoint(arguments[0], arguments[1]);
         const hovered = [...document.querySelectorAll(':hover')].at(-1);
         return 'under the pointer ' + name(at?.closest('button') ?? at) + ', hovered ' + name(hovered?.closest('button') ?? hovered);`,
        x,
        y,
      );
      throw new Error(`${err.message}: the pointer rests on the select tool at (${x}, ${y}); the page shows ${shown} and no tooltip`);
    });
    if (seen === 'shown') break;
  }
  xdotool('click', 1);
  await afterRender(app);
  await key('Escape', 'Escape');
  await waitFor('return document.querySelector(arguments[0])?.dataset.drawingFullscreen === undefined', 'one Escape to leave fullscreen', panel());
});

// Who takes Escape: a drawing state × where the focus is × what is open. The drawing takes it only
// when it has something to cancel (a selection, a tool other than select, full screen, a text being
// typed, a gesture under the pointer) and the key was pressed inside its panel; it cancels that one
// thing and the key stops there. Else Escape goes on to the window exactly as with the focus
// elsewhere: an open settings page closes, and nothing of the drawing changes.
const settingsOpen = () => app.session.execute("return document.querySelector('[data-testid=settings-page]') !== null");
const fullscreen = () =>
  app.session.execute('return document.querySelector(arguments[0])?.dataset.drawingFullscreen === "true"', panel());
const tool = () => app.session.execute('return document.querySelector(arguments[0])?.dataset.tool ?? null', `${panel()} svg[data-tool]`);
const textField = () => app.session.execute('return document.querySelector(arguments[0]) !== null', `${panel()} textarea`);
const drawingState = async () => ({ tool: await tool(), selected: await selected(), fullscreen: await fullscreen(), textField: await textField() });

// A spot of the canvas with nothing drawn on it (the rectangle takes its upper left), given as a
// fraction of the canvas box.
const spot = (fx, fy) => `return [r.x + r.width * ${fx}, r.y + r.height * ${fy}];`;
const EMPTY = spot(0.9, 0.9);
const canvas = () => `${panel()} svg[data-tool]`;
const toolButton = (name) => `${panel()} [data-drawing-tool="${name}"] button`;

async function chooseTool(name) {
  await clickAt(toolButton(name));
  await waitUntil(async () => (await tool()) === name, `the ${name} tool`);
}

async function openSettings() {
  await app.session.clickOn('.sidebarProfile');
  await app.session.clickOn('[data-testid=profile-open-settings]');
  await waitUntil(settingsOpen, 'the settings page');
}

// Back to the plain drawing: no pointer held, out of full screen, the select tool, nothing selected,
// the settings closed.
async function resetDrawing() {
  xdotool('mouseup', 1);
  if (await fullscreen()) {
    await clickAt(`${panel()} [data-drawing-action="fullscreen"] button`);
    await waitUntil(async () => !(await fullscreen()), 'out of full screen');
  }
  if ((await tool()) !== 'select') await chooseTool('select');
  if (await selected()) {
    await clickAt(canvas(), EMPTY);
    await waitUntil(async () => !(await selected()), 'nothing selected');
  }
  if (await settingsOpen()) {
    await app.session.clickOn('[data-testid=sidebar-back]');
    await waitUntil(async () => !(await settingsOpen()), 'the settings closed');
  }
}

// Each drawing state: how it is made (the focus ends in the canvas) and what Escape leaves of it
// when the drawing takes the key. "Nothing" has nothing to cancel.
const STATES = {
  nothing: { make: () => clickAt(canvas(), EMPTY), cancelled: null },
  selected: { make: selectShape, cancelled: { selected: false } },
  'rect tool': {
    make: async () => {
      await chooseTool('rect');
      // A press without a move draws nothing, and leaves the focus in the canvas.
      await clickAt(canvas(), EMPTY);
    },
    cancelled: { tool: 'select' },
  },
  fullscreen: {
    make: async () => {
      await clickAt(`${panel()} [data-drawing-action="fullscreen"] button`);
      await waitUntil(fullscreen, 'full screen');
      await clickAt(canvas(), EMPTY);
    },
    cancelled: { fullscreen: false },
  },
  'text being typed': {
    make: async () => {
      await chooseTool('text');
      await clickAt(canvas(), EMPTY);
      await waitFor('return document.activeElement === document.querySelector(arguments[0])', 'the text field', `${panel()} textarea`);
      xdotool('type', 'Hi');
      await waitFor('return document.querySelector(arguments[0])?.value === "Hi"', 'the typed text', `${panel()} textarea`);
    },
    cancelled: { textField: false },
  },
  'gesture under the pointer': {
    make: async () => {
      await chooseTool('rect');
      // The press and the move go to a part of the canvas left empty (lower left), the key comes
      // with the button still down.
      const [x, y] = await stillPoint(canvas(), spot(0.05, 0.8));
      xdotool('mousemove', Math.round(origin.x + x), Math.round(origin.y + y));
      xdotool('mousedown', 1);
      xdotool('mousemove', Math.round(origin.x + x + 40), Math.round(origin.y + y + 30));
      xdotool('mousemove', Math.round(origin.x + x + 60), Math.round(origin.y + y + 40));
      await waitFor('return document.querySelector(arguments[0]) !== null', 'the shape being drawn', `${panel()} [data-annotation-preview]`);
    },
    cancelled: { tool: 'select' },
  },
};

// Where the focus goes once the state is made.
const FOCUS = {
  canvas: async () => {},
  toolbar: async () => {
    await app.session.execute('document.querySelector(arguments[0]).focus()', toolButton(await tool()));
  },
  elsewhere: async () => {
    const outside = (await settingsOpen()) ? '[data-testid=settings-edit-mode]' : '[data-testid="filter-panel-toggle"]';
    await app.session.execute('document.querySelector(arguments[0]).focus()', outside);
  },
};

const ESCAPE_CASES = [];
for (const state of ['nothing', 'selected', 'rect tool', 'fullscreen']) {
  for (const focus of state === 'fullscreen' ? ['canvas', 'toolbar'] : ['canvas', 'toolbar', 'elsewhere']) {
    for (const open of ['settings', 'nothing']) {
      const taker = STATES[state].cancelled !== null && focus !== 'elsewhere' ? 'drawing' : 'window';
      ESCAPE_CASES.push({ state, focus, open, taker });
    }
  }
}
for (const state of ['text being typed', 'gesture under the pointer']) {
  for (const open of ['settings', 'nothing']) ESCAPE_CASES.push({ state, focus: 'canvas', open, taker: 'drawing' });
}

test('Escape: the drawing takes it only with something to cancel, else the window does', async () => {
  await resetDrawing();
  await app.session.execute(
    "window.__escapes = []; window.addEventListener('keydown', (e) => { if (e.key === 'Escape') window.__escapes.push(e.defaultPrevented); });",
  );
  const failures = [];
  for (const c of ESCAPE_CASES) {
    const name = `${c.state}, focus ${c.focus}, ${c.open} open`;
    await resetDrawing();
    // The settings first, then into the drawing: the reported order.
    if (c.open === 'settings') await openSettings();
    await STATES[c.state].make();
    await FOCUS[c.focus]();
    await afterRender(app);
    const before = await drawingState();
    const seen = await app.session.execute('return window.__escapes.length');
    await key('Escape', 'Escape', { holdingButton: c.state === 'gesture under the pointer' });
    // Taken: its default prevented, or stopped before the window saw it (the text field stops it).
    const taken = (await app.session.execute('return window.__escapes[arguments[0]] ?? null', seen)) !== false;
    const after = await drawingState();
    const open = await settingsOpen();
    const expected =
      c.taker === 'drawing'
        ? { taken: true, settingsOpen: c.open === 'settings', state: { ...before, ...STATES[c.state].cancelled } }
        : { taken: false, settingsOpen: false, state: before };
    const got = { taken, settingsOpen: open, state: after };
    if (JSON.stringify(got) !== JSON.stringify(expected)) {
      failures.push(`${name}: expected the ${c.taker} to take it, ${JSON.stringify(expected)}; got ${JSON.stringify(got)}`);
    }
  }
  await resetDrawing();
  if (failures.length > 0) throw new Error(`${failures.length} of ${ESCAPE_CASES.length} cases:\n${failures.join('\n')}`);
});
