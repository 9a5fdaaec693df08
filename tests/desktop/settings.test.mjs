// The settings page of the real program under Xvfb: its folder buttons open the folders in the
// desktop's file manager (a fake handler records them), its tray switch shows and hides the
// tray icon (read from the icon's own D-Bus object), the quick-note command it copies starts a
// quick note when run, and our pages can paste from the clipboard through script.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';
import { installFakeHandler } from './lib/fake_handler.mjs';
import { homeEnv } from './lib/launch.mjs';
import { HANG_MS } from './lib/wait.mjs';
import { trayObject, trayStatus } from './lib/tray.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let app;
let handler;

before(async () => {
  const home = makeHome();
  handler = installFakeHandler(home);
  app = await App.start({ home, env: { XDG_SESSION_TYPE: 'x11', WAYLAND_DISPLAY: undefined, FLATPAK_ID: undefined } });
  await app.waitForBoot();
  await app.session.clickOn('.sidebarProfile');
  await app.session.clickOn('[data-testid=profile-open-settings]');
  await waitFor(() => app.session.find('[data-testid=settings-page]').catch(() => null), 'the settings page');
});

after(async () => {
  await app?.stop();
  app?.cleanup();
});

async function waitFor(check, what, timeoutMs = HANG_MS) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const clickIn = (selector) => app.session.execute(`document.querySelector(${JSON.stringify(selector)}).click()`);

test('the folder buttons open the backups and drawings folders', async () => {
  await clickIn('[data-settings-item="backup-folder"] button');
  await clickIn('[data-settings-item="media-folder"] button');
  const calls = await handler.waitFor(2);
  const opened = calls.map((uri) => decodeURIComponent(uri.replace(/^file:\/\//, '')).replace(/\/$/, ''));
  assert.deepEqual(opened.sort(), [path.join(app.home.appData, 'backups'), path.join(app.home.appData, 'drawings')].sort());
});

test('the tray switch shows and hides the tray icon', async () => {
  const icon = await waitFor(() => trayObject(app.programPid()), 'the tray icon on the bus');
  assert.equal(trayStatus(icon), 'Passive', 'hidden at first');
  await clickIn('[data-settings-item="tray"] input[type=checkbox]');
  await waitFor(() => trayStatus(icon) === 'Active', 'the icon to show');
  assert.equal(await app.session.execute("return localStorage.getItem('kelpa:tray-enabled')"), 'true');
  await clickIn('[data-settings-item="tray"] input[type=checkbox]');
  await waitFor(() => trayStatus(icon) === 'Passive', 'the icon to hide');
  assert.equal(await app.session.execute("return localStorage.getItem('kelpa:tray-enabled')"), 'false');
});

test('the quick-note command copied from the settings opens a quick note when run', async () => {
  const shown = await waitFor(() => app.session.execute("return document.querySelector('[data-hotkey-command=quick-note] [data-testid=hotkey-command]')?.textContent"), 'the command');
  assert.equal(shown, `${process.env.KELPA_BIN} --quick-note`);
  execFileSync('xclip', ['-selection', 'clipboard', '-i'], { input: 'something else', stdio: ['pipe', 'ignore', 'ignore'] });
  await clickIn('[data-hotkey-command=quick-note] [data-testid=hotkey-command-copy]');
  const copied = await waitFor(() => {
    const text = execFileSync('xclip', ['-o', '-selection', 'clipboard'], { encoding: 'utf8', timeout: 3000 });
    return text === 'something else' ? null : text;
  }, 'the copied command');
  assert.equal(copied, shown);

  const before = (await app.invoke('window.get_all_windows')).value;
  // As a desktop shortcut runs it: through a shell, in the user's environment.
  const run = spawnSync('sh', ['-c', copied], { env: homeEnv(app.home), encoding: 'utf8', timeout: 15000 });
  assert.equal(run.status, 0, run.stderr);
  const labels = await waitFor(async () => {
    const now = (await app.invoke('window.get_all_windows')).value;
    return now.length > before.length ? now : null;
  }, 'the quick note window');
  assert.equal(labels.filter((l) => l.startsWith('note-')).length, before.filter((l) => l.startsWith('note-')).length + 1);
  const db = (await app.invoke('get_db_url')).value;
  const notes = await app.invoke('sql.select', { db, query: "SELECT body FROM entities WHERE kind = 'note' AND is_deleted = 0" });
  assert.deepEqual(notes.value, [{ body: '\n' }]);
});

test('our pages paste from the clipboard through script', async () => {
  execFileSync('xclip', ['-selection', 'clipboard', '-i'], { input: 'pasted from the desktop', stdio: ['pipe', 'ignore', 'ignore'] });
  // xclip serves the text from a process of its own once it holds the clipboard.
  await waitFor(() => {
    const r = spawnSync('xclip', ['-selection', 'clipboard', '-o'], { encoding: 'utf8' });
    return r.status === 0 && r.stdout === 'pasted from the desktop';
  }, 'the text on the clipboard');
  const pasted = await app.session.execute(`
    const field = document.createElement('textarea');
    document.body.append(field);
    field.focus();
    const done = document.execCommand('paste');
    const value = field.value;
    field.remove();
    return { done, value };`);
  assert.deepEqual(pasted, { done: true, value: 'pasted from the desktop' });

  // The editor's own Paste menu item, as the user chooses it.
  await clickIn('[data-testid=sidebar-back]');
  await clickIn('[data-testid=new-note]');
  await waitFor(() => app.session.execute("return document.activeElement?.classList.contains('cm-content') === true"), 'the new note');
  // Any scroll closes a context menu, and a new note's row may still be scrolled into view just
  // after it opens: open the menu until its Paste item is there, and choose it in the same step.
  await waitFor(
    () =>
      app.session.execute(`
        const item = document.querySelector('[data-editor-menu-item=paste]');
        if (item !== null) { item.click(); return true; }
        const scroller = document.querySelector('.cm-scroller');
        const box = document.querySelector('.cm-content').getBoundingClientRect();
        scroller.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: box.left + 20, clientY: box.top + 8 }));
        return false;`),
    'the editor menu',
  );
  await waitFor(
    () => app.session.execute("return document.querySelector('.cm-content').innerText.includes('pasted from the desktop')"),
    'the pasted text in the editor',
  );
});
