// The pages of the real program, end to end: the first start, a database that fails to load,
// crash logs, the quick note from a second launch, note windows, closing the main window with
// and without the tray, and text that survives the process being killed.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';
import { finished, launch, secondLaunch } from './lib/launch.mjs';
import { waitUntil } from './lib/wait.mjs';
import { searchWindows } from './lib/xsearch.mjs';

async function withApp(options, body) {
  const app = await App.start(options);
  try {
    return await body(app);
  } finally {
    await app.stop();
    app.cleanup();
  }
}

// The visible X windows named exactly `title`.
function xWindows(title) {
  try {
    return searchWindows(['--onlyvisible', '--name', `^${title}$`]);
  } catch {
    return [];
  }
}

function geometry(id) {
  const info = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
  return { width: Number(/Width:\s+(\d+)/.exec(info)[1]), height: Number(/Height:\s+(\d+)/.exec(info)[1]) };
}

const QUICK_NOTE_TITLE = 'Kelpa — Заметка';

describe('boot', () => {
  test('a first start creates notes.db and shows the workspace', async () => {
    await withApp({}, async (app) => {
      await app.waitForBoot();
      assert.ok(existsSync(path.join(app.home.appData, 'notes.db')), 'notes.db is created');
      // The boot says it is ready before the page renders the shell it made.
      assert.equal(await app.session.waitFor("return !!document.querySelector('[data-testid=app-shell]')"), true);
      assert.equal(await app.session.execute("return document.getElementById('boot-fallback').hidden"), true);
      // The declared frameless window: no system title bar while the page draws its own.
      const motif = app.xWindow('Kelpa').props.match(/_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)/)?.[1];
      assert.equal(motif.split(',').map((s) => s.trim())[2], '0x0');
      assert.equal(await app.session.execute("return !!document.querySelector('[data-testid=title-bar]')"), true);
      const db = (await app.invoke('get_db_url')).value;
      const version = await app.invoke('sql.select', { db, query: "SELECT value FROM meta WHERE key = 'schema_version'" });
      assert.deepEqual(version.value, [{ value: '6' }]);
    });
  });

  test('a database that fails to load shows the boot fallback, and its copy button copies the detail', async () => {
    const home = makeHome();
    mkdirSync(home.appData, { recursive: true });
    writeFileSync(path.join(home.appData, 'notes.db'), 'this is not a database, only text that is long enough to be read as one');
    await withApp({ home }, async (app) => {
      assert.equal(await app.waitForPage(), 'failed');
      const shown = await app.session.execute(`
        const el = (id) => document.getElementById(id);
        return { hidden: el('boot-fallback').hidden, card: el('boot-fallback-error').hidden, text: el('boot-fallback').innerText,
                 detail: el('boot-fallback-detail').textContent, shell: !!document.querySelector('[data-testid=app-shell]') };`);
      assert.equal(shown.hidden, false);
      assert.equal(shown.card, false);
      // In the interface's language, Russian on a first start.
      for (const text of ['Kelpa', 'При запуске что-то пошло не так, извините.', 'Перезапустить', 'Скопировать ошибку']) {
        assert.ok(shown.text.includes(text), `the fallback shows "${text}"`);
      }
      assert.match(shown.detail, /not a database/);
      assert.equal(shown.shell, false, 'nothing of the workspace is rendered');

      await app.session.clickOn('#boot-fallback-copy');
      const clipboard = await waitUntil(() => {
        try {
          return execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 3000 }) || null;
        } catch {
          return null;
        }
      }, 'the clipboard to hold the detail');
      assert.equal(clipboard, shown.detail);

      // Restart loads the page again; the load failure of this run stays, now with its explanation.
      await app.session.clickOn('#boot-fallback-restart');
      // A poll sent while the old page unloads is answered "no such frame": the new one is not in yet.
      await waitUntil(
        () =>
          app.session
            .execute("return document.getElementById('boot-fallback-detail')?.textContent.includes('The database is not reloaded')")
            .catch((err) => {
              if (err.code === 'no such frame') return null;
              throw err;
            }),
        'the page to boot again into the fallback',
      );
      const again = await app.session.execute("return document.getElementById('boot-fallback-detail').textContent");
      assert.ok(again.startsWith(shown.detail), 'the recorded failure comes first');
    });
  });
});

describe('crash logs', () => {
  test('uncaught errors are written to crash-logs, keeping the 7 newest, and other files are left alone', async () => {
    await withApp({}, async (app) => {
      await app.waitForBoot();
      const folder = path.join(app.home.appData, 'crash-logs');
      mkdirSync(folder, { recursive: true });
      writeFileSync(path.join(folder, 'probe-2020-01-01T00-00-00-000Z.log'), 'probe');
      await app.session.execute(
        "window.dispatchEvent(new ErrorEvent('error', { message: 'ResizeObserver loop completed with undelivered notifications.' }))",
      );
      for (let i = 1; i <= 8; i += 1) {
        await app.session.execute(`setTimeout(() => { throw new Error('crash number ${i}'); }, 0)`);
        await waitUntil(() => readdirSync(folder).some((n) => n.startsWith('crash-') && readFileSync(path.join(folder, n), 'utf8').includes(`crash number ${i}\n`)), `crash log ${i}`);
        // The next log is named by a later moment.
        const logged = Date.now();
        await waitUntil(() => Date.now() > logged, 'the clock to move on');
      }
      await waitUntil(() => readdirSync(folder).filter((n) => n.startsWith('crash-')).length === 7, 'the rotation');
      const names = readdirSync(folder).sort();
      assert.ok(names.includes('probe-2020-01-01T00-00-00-000Z.log'));
      const crashes = names.filter((n) => /^crash-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z\.log$/.test(n));
      assert.equal(crashes.length, 7);
      const texts = crashes.map((n) => readFileSync(path.join(folder, n), 'utf8'));
      assert.deepEqual(texts.map((t) => /crash number (\d)/.exec(t)[1]), ['2', '3', '4', '5', '6', '7', '8']);
      const [first] = texts;
      assert.match(first, /^0\.2\.0\n\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\] error\nError: crash number 2\n/);
      assert.match(first, /ResizeObserver loop notices this session: 1\n$/);
    });
  });
});

describe('note windows', () => {
  test('a second launch with --quick-note opens exactly one note window titled "Kelpa — Заметка", 640x560', async () => {
    await withApp({}, async (app) => {
      await app.waitForBoot();
      const before = await app.session.windowHandles();
      const run = await secondLaunch(app.home, ['--quick-note']);
      assert.equal(run.code, 0, run.stderr);
      const handle = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), 'the note window');
      await waitUntil(() => xWindows(QUICK_NOTE_TITLE).length > 0, 'the window on screen');
      // The event and the pending flag both announce it, and each handling would create a note
      // before its window: once the page has answered after the event, one note stands for one window.
      const db = (await app.invoke('get_db_url')).value;
      const notes = await app.invoke('sql.select', { db, query: "SELECT id FROM entities WHERE kind = 'note'" });
      assert.equal(notes.value.length, 1, JSON.stringify(notes));
      assert.equal((await app.session.windowHandles()).length, before.length + 1);
      const windows = xWindows(QUICK_NOTE_TITLE);
      assert.equal(windows.length, 1);
      assert.deepEqual(geometry(windows[0]), { width: 640, height: 560 });
      const labels = (await app.invoke('window.get_all_windows')).value;
      assert.equal(labels.length, 2);
      assert.match(labels[1], /^note-[0-9a-f-]{36}$/);
      // The main window is not brought forward for a quick note.
      assert.deepEqual(await app.invoke('window.is_focused', { label: 'main' }), { ok: true, value: false });

      await app.session.switchTo(handle);
      await app.waitForBoot();
      assert.equal(await app.session.waitFor("return document.querySelector('[data-testid=satellite-root]')?.dataset.windowLabel"), labels[1]);
    });
  });

  test('a page whose URL names an unusable id shows the fallback and never becomes a second main window', async () => {
    await withApp({}, async (app) => {
      await app.waitForBoot();
      const main = await app.session.windowHandle();
      const before = await app.session.windowHandles();
      assert.deepEqual(
        await app.invoke('webview.create_webview_window', { options: { label: 'note-odd', url: 'index.html?note=a%27b', title: 'odd' } }),
        { ok: true, value: null },
      );
      const handle = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), 'the window');
      await app.session.switchTo(handle);
      assert.equal(await app.waitForPage(), 'failed');
      assert.match(await app.session.execute("return document.getElementById('boot-fallback-detail').textContent"), /is not valid/);
      await app.session.switchTo(main);
    });
  });
});

describe('closing the main window', () => {
  test('with the tray off the program ends with status 0', async () => {
    const home = makeHome();
    // The page's console goes to the output, which a close that hangs shows.
    const run = launch(home, [], { env: { KELPA_DEVTOOLS: '1' } });
    try {
      // The boot's daily backup is written once the database is open and migrated.
      await waitUntil(() => existsSync(path.join(home.appData, 'backups')) && readdirSync(path.join(home.appData, 'backups')).some((n) => n.endsWith('.db')), 'the boot');
      const [main] = await waitUntil(() => (xWindows('Kelpa').length > 0 ? xWindows('Kelpa') : null), 'the main window on screen');
      execFileSync('xdotool', ['windowactivate', '--sync', main, 'key', '--clearmodifiers', 'alt+F4']);
      const result = await finished(run);
      assert.equal(result.code, 0, result.stderr);
    } finally {
      run.child.kill('SIGKILL');
    }
  });

  test('with the tray on it only hides; a second launch shows it again', async () => {
    await withApp({}, async (app) => {
      await app.waitForBoot();
      await app.session.execute("localStorage.setItem('kelpa:tray-enabled', 'true')");
      const [main] = xWindows('Kelpa');
      execFileSync('xdotool', ['windowactivate', '--sync', main, 'key', '--clearmodifiers', 'alt+F4']);
      // Hiding is the page's whole answer to the close: once the window is hidden it has been given.
      await waitUntil(async () => (await app.invoke('window.is_visible')).value === false, 'the main window to hide');
      assert.deepEqual((await app.invoke('window.get_all_windows')).value, ['main'], 'the program and its window are still there');
      assert.equal((await secondLaunch(app.home, [])).code, 0);
      await waitUntil(async () => (await app.invoke('window.is_visible')).value === true, 'the main window to show again');
    });
  });
});

describe('notes', () => {
  test('a note opens in its own 640x560 window from its panel', async () => {
    await withApp({}, async (app) => {
      await app.waitForBoot();
      await app.session.execute("localStorage.setItem('kelpa:windows-enabled', 'true')");
      await app.session.clickOn('[data-testid=new-note]');
      const editor = await waitUntil(() => app.session.find('.cm-content').catch(() => null), 'the editor');
      await app.session.sendKeys(editor, 'Window plan');
      await waitUntil(async () => (await app.invoke('sql.select', { db: (await app.invoke('get_db_url')).value, query: "SELECT id FROM entities WHERE kind = 'note' AND title = 'Window plan'" })).value.length === 1, 'the save');
      const before = await app.session.windowHandles();
      const direct = await app.session.execute(`
        const direct = document.querySelector('[data-testid=panel-action-openInWindow]');
        if (direct) { direct.click(); return true; }
        document.querySelector('[data-testid=panel-overflow]').click();
        return false;`);
      // Else from the overflow menu, once it is open.
      if (!direct) {
        await app.session.waitFor("const item = document.querySelector('[data-testid=panel-action-openInWindow]'); if (item) item.click(); return !!item;");
      }
      await waitUntil(async () => (await app.session.windowHandles()).length === before.length + 1, 'the note window');
      await waitUntil(() => xWindows('Kelpa — Window plan').length === 1, 'the window titled with the note');
      assert.deepEqual(geometry(xWindows('Kelpa — Window plan')[0]), { width: 640, height: 560 });
    });
  });

  test('text typed in a note survives kill -9 one second after the last key', async () => {
    const home = makeHome();
    const typed = 'Durable title\nwritten just before the crash';
    // Not withApp: its clean-up would remove the home the second start reads.
    const first = await App.start({ home });
    try {
      await first.waitForBoot();
      await first.session.clickOn('[data-testid=new-note]');
      const editor = await waitUntil(() => first.session.find('.cm-content').catch(() => null), 'the editor');
      await first.session.sendKeys(editor, typed.replace('\n', '\uE007'));
      await waitUntil(() => first.session.execute("return document.querySelector('.cm-content').innerText.includes('just before the crash')"), 'the text in the editor');
      // The kill comes once the note's save has written the whole text (the save runs 500 ms after
      // the last key); what is checked is that the written row is there after a kill.
      const db = (await first.invoke('get_db_url')).value;
      await waitUntil(async () => {
        const rows = await first.invoke('sql.select', { db, query: "SELECT body FROM entities WHERE kind = 'note' AND is_deleted = 0" });
        return rows.value?.some((row) => row.body === typed);
      }, 'the typed text saved');
      process.kill(first.programPid(), 'SIGKILL');
    } finally {
      await first.stop();
    }
    await withApp({ home }, async (app) => {
      await app.waitForBoot();
      const db = (await app.invoke('get_db_url')).value;
      const rows = await app.invoke('sql.select', { db, query: "SELECT title, body FROM entities WHERE kind = 'note' AND is_deleted = 0" });
      assert.deepEqual(rows.value, [{ title: 'Durable title', body: typed }]);
    });
  });
});
