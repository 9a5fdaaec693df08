// The drawings runtime of the real program: a start with the drawings section stored off moves the
// live drawings to the trash (and says so on the console), turning the section off in the settings
// does the same, and closing a drawing with unsaved edits asks first.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { App } from './lib/app.mjs';
import { descendants } from './lib/processes.mjs';
import { waitUntil as waitFor } from './lib/wait.mjs';
import { sql, select } from './lib/sql.mjs';
import { searchWindows } from './lib/xsearch.mjs';

// The element reference a script answered, as the WebDriver commands take it.
const ref = (value) => Object.values(value)[0];
const clickWhen = async (app, script) => app.session.clickWhere(async () => ref(await app.session.waitFor(script)));

const waitUntil = (check, what, timeoutMs) => waitFor(check, what, timeoutMs);

async function seedDrawing(app, title) {
  const id = randomUUID();
  const now = Date.now();
  await sql(
    app,
    'INSERT INTO entities (id, kind, title, d_has_backdrop, d_background, color, d_origin, d_width, d_height, is_deleted, created_at, updated_at, device_id, local_seq) ' +
      "VALUES (?, 'drawing', ?, 0, 'default', 'default', 'blank', 320, 200, 0, ?, ?, 'desktop-test', 1)",
    [id, title, now, now],
  );
  return id;
}

const trashedFlag = async (app, id) => (await select(app, 'SELECT is_deleted FROM entities WHERE id = ?', [id]))[0]?.is_deleted;

async function withApp(env, body) {
  const app = await App.start({ env });
  try {
    await app.waitForBoot();
    await body(app);
  } finally {
    await app.stop();
    app.cleanup();
  }
}

test('a start with the drawings section off moves a live drawing to the trash with its console line', async () => {
  await withApp({ KELPA_DEVTOOLS: '1' }, async (app) => {
    const live = await seedDrawing(app, 'Live');
    await app.session.execute("window.__kelpaDev.adapter.setSetting('kelpa:drawings-enabled', 'false')");
    await app.session.navigate('kelpa://localhost/index.html');
    await app.waitForBoot();
    await waitUntil(async () => (await trashedFlag(app, live)) === 1, 'the drawing in the trash');
    await waitUntil(
      () => app.stderr.includes('drawings: section is off, 1 live drawing(s) moved to Trash'),
      'the reconciliation line on the console',
    );
    // No drawings entry in the sidebar while the section is off.
    assert.equal(await app.session.execute("return document.querySelector('[data-nav-item=drawings]') !== null"), false);
  });
});

test('turning the section off in the settings asks with the count, then trashes every drawing', async () => {
  await withApp({}, async (app) => {
    const a = await seedDrawing(app, 'One');
    const b = await seedDrawing(app, 'Two');
    await app.session.navigate('kelpa://localhost/index.html');
    await app.waitForBoot();
    await app.session.clickOn('.sidebarProfile');
    await clickWhen(app, "return document.querySelector('[data-testid=profile-open-settings]')");
    await app.session.waitFor("return document.querySelector('[data-settings-item=\"drawings-enabled\"] input[type=checkbox]')");
    await app.session.execute("document.querySelector('[data-settings-item=\"drawings-enabled\"] input[type=checkbox]').click()");
    const body = await app.session.waitFor(
      "const d = [...document.querySelectorAll('[role=dialog]')].find((n) => /\\(2\\)/.test(n.textContent)); return d ? d.textContent : null",
    );
    assert.match(body, /\(2\)/);
    const confirm = await app.session.waitFor(
      "return [...document.querySelectorAll('[role=dialog] button')].find((n) => /Выключить и убрать в корзину|Turn off and move to trash/.test(n.textContent)) || null",
    );
    await app.session.click(ref(confirm));
    await waitUntil(async () => (await trashedFlag(app, a)) === 1 && (await trashedFlag(app, b)) === 1, 'both drawings in the trash');
    await waitUntil(
      () => app.session.execute("return localStorage.getItem('kelpa:drawings-enabled') === 'false'"),
      'the setting stored off',
    );
  });
});

// "+" makes a blank drawing in edit mode; a rectangle dragged across its canvas leaves it unsaved.
async function newDirtyDrawing(app) {
  await app.session.clickOn('[data-nav-item=drawings]');
  await clickWhen(app, "return document.querySelector('[data-testid=new-drawing]')");
  const id = await app.session.waitFor(
    "const p = document.querySelector('[data-drawing-panel][data-drawing-mode=edit]'); return p ? p.getAttribute('data-drawing-panel') : null",
  );
  const panel = `[data-drawing-panel="${id}"]`;
  await clickWhen(app, `return document.querySelector('${panel} [data-drawing-tool="rect"] button')`);
  const box = await app.session.waitFor(
    `const svg = document.querySelector('${panel} svg[data-tool]');
     if (!svg) return null;
     const r = svg.getBoundingClientRect();
     return r.width > 0 ? { x: r.left, y: r.top, w: r.width, h: r.height } : null;`,
  );
  const at = (fx, fy) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(box.x + box.w * fx), y: Math.round(box.y + box.h * fy), duration: 60 });
  await app.session.cmd('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [at(0.2, 0.2), { type: 'pointerDown', button: 0 }, at(0.3, 0.3), at(0.45, 0.4), at(0.6, 0.5), { type: 'pointerUp', button: 0 }],
      },
    ],
  });
  await app.session.waitFor(`return document.querySelector('${panel}[data-drawing-dirty="true"]')`);
  return { id, panel };
}

// Gone, or ended and not yet reaped by its parent.
function ended(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return text.slice(text.lastIndexOf(')') + 2).startsWith('Z');
  } catch {
    return true;
  }
}

test('closing a drawing with unsaved edits shows the close dialog, and Cancel keeps it open', async () => {
  await withApp({}, async (app) => {
    const { panel } = await newDirtyDrawing(app);

    const closeButton = async () =>
      app.session.waitFor(
        `const own = [...document.querySelectorAll('${panel} button, .editorPanelHeader button')].find((n) => n.getAttribute('aria-label') === 'Закрыть');
         if (own) return own;
         return null;`,
      );
    await app.session.clickWhere(async () => ref(await closeButton()));
    const dialog = await app.session.waitFor("return document.querySelector('[data-drawing-close-dialog=close]')");
    assert.ok(dialog);
    const text = await app.session.execute("return document.querySelector('[data-drawing-close-dialog=close]').textContent");
    assert.match(text, /Несохранённые правки пропадут/);
    assert.ok(await app.session.execute("return document.querySelector('[data-drawing-close-answer=save]') !== null"));

    await app.session.clickOn('[data-drawing-close-answer=cancel]');
    await app.session.waitFor("return document.querySelector('[data-drawing-close-dialog]') === null || null");
    assert.ok(await app.session.execute(`return document.querySelector('${panel}') !== null`), 'the drawing stays open');

    // Closing again and answering "Close" lets the drawing go (the click waits until the dialog's
    // closing transition has taken its overlay off the button).
    await app.session.clickWhere(async () => ref(await closeButton()));
    await clickWhen(app, "return document.querySelector('[data-drawing-close-answer=discard]')");
    await app.session.waitFor(`return document.querySelector('${panel}') === null || null`);
  });
});

test('quitting with an unsaved drawing asks; "Save all" saves it, deletes its draft and the program ends', async () => {
  const first = await App.start();
  const home = first.home;
  let id;
  try {
    await first.waitForBoot();
    ({ id } = await newDirtyDrawing(first));
    const draft = path.join(home.appData, 'drawings', 'drafts', `${id}.json`);
    await waitUntil(() => existsSync(draft), 'the draft file');

    const program = descendants(first.driver.pid).find((p) => p.comm === 'kelpa');
    assert.ok(program, 'the program runs');
    const processes = [program, ...descendants(program.pid)].map((p) => p.pid);
    const mainX = searchWindows(['--onlyvisible', '--name', '^Kelpa$']).at(-1);
    execFileSync('xdotool', ['windowactivate', '--sync', mainX, 'key', '--clearmodifiers', 'alt+F4']);

    await first.session.waitFor("return document.querySelector('[data-drawing-close-dialog=exit]')");
    await first.session.clickOn('[data-drawing-close-answer=save-all]');
    await waitUntil(() => processes.every(ended), 'every process to end');
    assert.equal(existsSync(draft), false, 'the draft file is gone');
  } finally {
    await first.stop().catch(() => undefined);
  }

  // The next start reads the saved rectangle from the database.
  const second = await App.start({ home });
  try {
    await second.waitForBoot();
    const rows = await select(second, 'SELECT type FROM drawing_annotations WHERE drawing_id = ? AND is_deleted = 0', [id]);
    assert.deepEqual(rows.map((row) => row.type), ['rect']);
  } finally {
    await second.stop();
    second.cleanup();
  }
});
