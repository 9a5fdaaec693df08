// Windows, launch flags and single instance, end to end: second launches hand their flags to the
// running instance, the main window comes back where the user left it, and pages drive their
// windows through the window service.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { App, makeHome } from './lib/app.mjs';
import { finished, launch, secondLaunch } from './lib/launch.mjs';
import { listenTo, takeEvents, waitForEvents } from './lib/events.mjs';
import { engineProcesses, programProcess } from './lib/processes.mjs';
import { HANG_MS, sleep, waitUntil as waitFor } from './lib/wait.mjs';

// Polls a host command from the current page until its value satisfies `check`.
async function until(app, cmd, args, check, what = cmd, timeoutMs = 8000) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await app.invoke(cmd, args);
    if (last.ok && check(last.value)) return last.value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last answer ${JSON.stringify(last)}`);
    await sleep(50);
  }
}

const socketOf = (home) => path.join(home.runtime, 'com.kelpa.desktop.sock');
const stateFileOf = (home) => path.join(home.state, 'com.kelpa.desktop', 'window-state.json');
// Helper processes of the web engine may still be finishing their caches for a moment.
function removeHome(home) {
  try {
    rmSync(home.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  } catch (e) {
    console.error(`could not remove ${home.root}: ${e.message}`);
  }
}

const waitUntil = (check, what, timeoutMs = 8000) => waitFor(check, what, timeoutMs);

function readState(home) {
  try {
    return JSON.parse(readFileSync(stateFileOf(home), 'utf8'));
  } catch {
    return null;
  }
}

// The X window id of the visible window titled `title`.
function xid(title) {
  const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { encoding: 'utf8' })
    .trim()
    .split('\n')
    .filter(Boolean);
  if (ids.length !== 1) throw new Error(`expected one visible window named ${title}, found ${ids.length}`);
  return ids[0];
}

// The ids of the visible X windows.
function visibleWindows() {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--name', '.'], { encoding: 'utf8' }).trim().split('\n');
  } catch {
    return []; // xdotool exits with 1 when nothing matches
  }
}

// Opens a note window from the current page and answers its WebDriver handle, its page loaded.
// The window carries a note window's label (and so its grants) but shows the capture page, which
// boots nothing: these tests drive the windows themselves, without a notes page deciding for them.
async function openNoteWindow(app, id, { switchTo = false } = {}) {
  const before = await app.session.windowHandles();
  const created = await app.invoke('webview.create_webview_window', {
    options: { label: `note-${id}`, url: 'capture.html', title: `Kelpa — ${id}`, width: 640, height: 560 },
  });
  assert.deepEqual(created, { ok: true, value: null });
  const handle = await waitUntil(
    async () => (await app.session.windowHandles()).find((h) => !before.includes(h)),
    `the window note-${id}`,
  );
  if (switchTo) {
    await app.session.switchTo(handle);
    await app.waitForPage();
  }
  return handle;
}

const labels = async (app) => (await app.invoke('window.get_all_windows')).value;

describe('second launches', () => {
  let app;
  before(async () => {
    app = await App.start();
    await app.waitForPage();
    await app.usePassivePage();
    await listenTo(app, ['quick-note', 'capture-screen']);
  });
  after(async () => {
    await app?.stop();
    app?.cleanup();
  });

  test('flags are handed to the running instance, which sends their events once', async () => {
    const cases = [
      { args: ['--quick-note'], events: ['quick-note'] },
      { args: ['--capture-screen'], events: ['capture-screen'] },
      { args: ['--capture-screen', '--quick-note'], events: ['quick-note', 'capture-screen'] },
      { args: ['--quick-note', '--quick-note'], events: ['quick-note'] },
    ];
    for (const c of cases) {
      const run = await secondLaunch(app.home, c.args);
      assert.equal(run.code, 0, `${c.args}: ${run.stderr}`);
      assert.equal(run.stderr, '', `${c.args} needs no display and prints nothing`);
      const events = await waitForEvents(app, c.events.length);
      // The host sends a launch's events in one go and its answers on the same way to the page:
      // once a request sent now is answered, any further event of this launch has arrived.
      await app.invoke('get_db_url');
      events.push(...(await takeEvents(app)));
      assert.deepEqual(events, c.events.map((event) => ({ event, payload: null })), c.args.join(' '));
      const quick = c.events.includes('quick-note');
      const capture = c.events.includes('capture-screen');
      assert.deepEqual(await app.invoke('get_pending_quick_note'), { ok: true, value: quick });
      assert.deepEqual(await app.invoke('get_pending_capture_screen'), { ok: true, value: capture });
      assert.deepEqual(await app.invoke('get_pending_quick_note'), { ok: true, value: false });
    }
  });

  test('anything but an exact flag shows the hidden main window and sets nothing', async () => {
    for (const args of [[], ['--Quick-Note'], ['--quick'], ['--quick-note=1'], ['--capture-screen-now'], ['-quick-note']]) {
      await app.invoke('window.hide');
      await until(app, 'window.is_visible', {}, (v) => v === false, 'the main window to hide');
      const run = await secondLaunch(app.home, args);
      assert.equal(run.code, 0, run.stderr);
      await until(app, 'window.is_visible', {}, (v) => v === true, `${args} to show the main window`);
      assert.deepEqual(await app.invoke('get_pending_quick_note'), { ok: true, value: false });
      assert.deepEqual(await app.invoke('get_pending_capture_screen'), { ok: true, value: false });
    }
    assert.deepEqual(await takeEvents(app), []);
  });

  test('a flag does not show the main window', async () => {
    await app.invoke('window.hide');
    await until(app, 'window.is_visible', {}, (v) => v === false, 'the main window to hide');
    assert.equal((await secondLaunch(app.home, ['--capture-screen'])).code, 0);
    // The event is sent by the same hand-over that would have shown the window, and the question
    // after it is answered after that.
    assert.equal((await waitForEvents(app, 1)).length, 1);
    assert.deepEqual(await app.invoke('window.is_visible'), { ok: true, value: false });
    await app.invoke('show_main_window');
    await app.invoke('get_pending_capture_screen');
  });

  test('a second launch touches no data folder and needs no display', async () => {
    const elsewhere = makeHome();
    const run = await secondLaunch(app.home, ['--quick-note'], { env: { XDG_DATA_HOME: elsewhere.data, HOME: elsewhere.root } });
    assert.equal(run.code, 0, run.stderr);
    assert.equal((await waitForEvents(app, 1)).length, 1);
    assert.equal(existsSync(path.join(elsewhere.data, 'com.kelpa.desktop')), false);
    assert.deepEqual(await app.invoke('get_pending_quick_note'), { ok: true, value: true });
    removeHome(elsewhere);
  });
});

describe('single instance', () => {
  test('after kill -9 of the running instance the next launch runs', async () => {
    const home = makeHome();
    const first = launch(home, []);
    await waitUntil(() => existsSync(socketOf(home)), 'the first instance to listen');
    first.child.kill('SIGKILL');
    await finished(first);
    assert.ok(existsSync(socketOf(home)), 'a killed instance leaves its socket behind');
    const app = await App.start({ home });
    try {
      await app.waitForPage();
      await app.usePassivePage();
      await listenTo(app, ['quick-note']);
      const run = await secondLaunch(home, ['--quick-note']);
      assert.equal(run.code, 0, run.stderr);
      assert.deepEqual(await waitForEvents(app, 1), [{ event: 'quick-note', payload: null }]);
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('two launches at the same moment give one instance', async () => {
    const home = makeHome();
    const both = [launch(home, []), launch(home, [])];
    const ended = await Promise.race([
      ...both.map((run) => run.exited.then((result) => ({ run, ...result }))),
      new Promise((resolve) => setTimeout(resolve, HANG_MS).unref()).then(() => null),
    ]);
    try {
      assert.ok(ended, 'one of them hands over and ends');
      assert.equal(ended.code, 0, ended.run.stderr);
      const running = both.find((run) => run !== ended.run);
      // A launch it answers after the hand-over shows it stayed past it.
      const later = await secondLaunch(home, ['--quick-note']);
      assert.equal(running.child.exitCode, null, 'the other one keeps running');
      assert.equal(later.code, 0, 'and answers later launches');
      running.child.kill('SIGTERM');
      assert.equal((await finished(running)).code, 0);
      assert.ok(!existsSync(socketOf(home)), 'its socket goes with it');
    } finally {
      for (const run of both) run.child.kill('SIGKILL');
      await Promise.all(both.map((run) => run.exited));
      removeHome(home);
    }
  });

  test('a hand-over that nobody takes is one line on standard error and a failure', async () => {
    const home = makeHome();
    // Something holds the lock but does not listen.
    const lock = path.join(home.runtime, 'com.kelpa.desktop.lock');
    const holder = spawn('flock', [lock, 'sleep', '60'], { stdio: 'ignore' });
    try {
      await waitUntil(() => spawnSync('flock', ['--nonblock', lock, 'true']).status === 1, 'the lock to be held');
      const run = await secondLaunch(home, ['--capture-screen']);
      assert.equal(run.code, 1);
      assert.match(run.stderr, /^\[single-instance\] could not hand this launch over to the running instance: [^\n]+\n$/);
      assert.ok(!existsSync(path.join(home.data, 'com.kelpa.desktop')));
    } finally {
      holder.kill('SIGKILL');
      removeHome(home);
    }
  });
});

describe('main window state', () => {
  test('kept across restarts for main only, never read while hidden', async () => {
    const home = makeHome();
    let app = await App.start({ home });
    try {
      await app.waitForPage();
      await app.usePassivePage();
      const id = xid('Kelpa');
      execFileSync('xdotool', ['windowmove', id, '120', '90']);
      execFileSync('xdotool', ['windowsize', id, '900', '640']);
      await until(app, 'window.outer_position', {}, (v) => v.x === 120 && v.y === 90, 'the move');
      await until(app, 'window.inner_size', {}, (v) => v.width === 900 && v.height === 640, 'the resize');
      assert.equal(readState(home), null, 'nothing is saved before a close request or a focus loss');

      // The focus moves to a new note window: the main window's place is saved.
      const note = await openNoteWindow(app, 'state');
      const saved = await waitUntil(() => readState(home)?.main && readState(home), 'the save on focus loss');
      assert.deepEqual(saved, { main: { x: 120, y: 90, width: 900, height: 640, maximized: false } });

      // Moved, then hidden and losing the focus: a hidden window is not read.
      await app.invoke('window.set_focus');
      await until(app, 'window.is_focused', {}, (v) => v === true, 'the main window to have the focus');
      execFileSync('xdotool', ['windowmove', id, '400', '300']);
      await until(app, 'window.outer_position', {}, (v) => v.x === 400 && v.y === 300, 'the second move');
      const logged = app.stderr.length;
      await app.invoke('window.hide');
      await until(app, 'window.is_focused', {}, (v) => v === false, 'the hidden window to lose the focus');
      // The save that the focus loss schedules has run once it says it kept the place.
      await waitUntil(() => app.stderr.slice(logged).includes('[window-state] the main window is hidden'), 'the save on focus loss to pass the hidden window');
      assert.deepEqual(readState(home), saved);

      // Shown again and closed from the note window: the place it had is kept.
      assert.deepEqual(await app.invoke('show_main_window'), { ok: true, value: null });
      await until(app, 'window.is_visible', {}, (v) => v === true, 'the main window to show');
      await app.session.switchTo(note);
      await app.waitForPage();

      assert.deepEqual(await app.invoke('window.outer_position', { label: 'main' }), { ok: true, value: { x: 400, y: 300 } });
      assert.deepEqual(await app.invoke('window.close', { label: 'main' }), { ok: true, value: null });
      await waitUntil(async () => !(await labels(app)).includes('main'), 'the main window to close');
      await waitUntil(() => readState(home)?.main?.x === 400, 'the save on close');
      assert.deepEqual(Object.keys(readState(home)), ['main']);
    } finally {
      await app.stop();
    }

    app = await App.start({ home });
    try {
      await app.waitForPage();
      assert.deepEqual(await app.invoke('window.outer_position'), { ok: true, value: { x: 400, y: 300 } });
      assert.deepEqual(await app.invoke('window.inner_size'), { ok: true, value: { width: 900, height: 640 } });
      assert.deepEqual(await app.invoke('window.is_maximized'), { ok: true, value: false });
      // Satellite windows open at their own size, centred on the main window's monitor (the test
      // screen, 1600 x 1000, without panels), not in the screen's top-left corner.
      await openNoteWindow(app, 'again', { switchTo: true });
      assert.deepEqual(await app.invoke('window.inner_size'), { ok: true, value: { width: 640, height: 560 } });
      assert.deepEqual(await app.invoke('window.outer_position'), { ok: true, value: { x: 480, y: 220 } });
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('a saved place off every monitor is pulled back onto the screen', async () => {
    const home = makeHome();
    mkdirSync(path.dirname(stateFileOf(home)), { recursive: true });
    writeFileSync(stateFileOf(home), JSON.stringify({ main: { x: 5000, y: -3000, width: 900, height: 640, maximized: false } }));
    const app = await App.start({ home });
    try {
      await app.waitForPage();
      // The test screen is 1600 x 1000.
      assert.deepEqual(await app.invoke('window.outer_position'), { ok: true, value: { x: 700, y: 0 } });
      assert.deepEqual(await app.invoke('window.inner_size'), { ok: true, value: { width: 900, height: 640 } });
    } finally {
      await app.stop();
      app.cleanup();
    }
  });

  test('a maximized main window comes back maximized', async () => {
    const home = makeHome();
    mkdirSync(path.dirname(stateFileOf(home)), { recursive: true });
    writeFileSync(stateFileOf(home), JSON.stringify({ main: { x: 50, y: 60, width: 900, height: 640, maximized: true } }));
    const app = await App.start({ home });
    try {
      await app.waitForPage();
      await until(app, 'window.is_maximized', {}, (v) => v === true, 'the main window to be maximized');
      await app.invoke('window.toggle_maximize');
      await until(app, 'window.inner_size', {}, (v) => v.width === 900 && v.height === 640, 'the normal size');
    } finally {
      await app.stop();
      app.cleanup();
    }
  });
});

describe('the windows of a running instance', () => {
  let app;
  let main;
  before(async () => {
    app = await App.start();
    await app.waitForPage();
    await app.usePassivePage();
    main = await app.session.windowHandle();
  });
  after(async () => {
    await app?.stop();
    app?.cleanup();
  });

  test('show_main_window brings the main window back from minimized and from hidden', async () => {
    assert.deepEqual(await app.invoke('window.minimize'), { ok: true, value: null });
    await until(app, 'window.is_minimized', {}, (v) => v === true, 'the main window to minimize');
    assert.deepEqual(await app.invoke('show_main_window'), { ok: true, value: null });
    await until(app, 'window.is_minimized', {}, (v) => v === false, 'the main window to restore');
    await until(app, 'window.is_focused', {}, (v) => v === true, 'the main window to get the focus');

    await app.invoke('window.hide');
    await until(app, 'window.is_visible', {}, (v) => v === false, 'the main window to hide');
    assert.deepEqual(await app.invoke('show_main_window'), { ok: true, value: null });
    await until(app, 'window.is_visible', {}, (v) => v === true, 'the main window to show');
    await until(app, 'window.is_focused', {}, (v) => v === true, 'the main window to get the focus');
  });

  test('the window-count warning is remembered by every window of this run only', async () => {
    assert.deepEqual(await app.invoke('has_warned_window_count'), { ok: true, value: false });
    assert.deepEqual(await app.invoke('mark_warned_window_count'), { ok: true, value: null });
    await openNoteWindow(app, 'count', { switchTo: true });
    assert.deepEqual(await app.invoke('has_warned_window_count'), { ok: true, value: true });
    await app.session.switchTo(main);
    await app.invoke('window.destroy', { label: 'note-count' });
    await app.session.execute('window.__beforeReload = true; setTimeout(() => location.reload(), 0)');
    await app.session.waitFor('return window.__beforeReload !== true');
    await app.waitForPage();
    assert.deepEqual(await app.invoke('has_warned_window_count'), { ok: true, value: true });
    const fresh = await App.start();
    try {
      await fresh.waitForPage();
      assert.deepEqual(await fresh.invoke('has_warned_window_count'), { ok: true, value: false });
    } finally {
      await fresh.stop();
      fresh.cleanup();
    }
  });

  test('the backdrop command reads its request and answers as this desktop does', async () => {
    for (const effect of ['mica', 'micaAlt', 'acrylic', null]) {
      for (const dark of [true, false]) {
        assert.deepEqual(await app.invoke('set_window_backdrop', { effect, dark }), { ok: true, value: null });
      }
    }
    for (const effect of ['Mica', 'MICAALT', 'acrylic ', 'blur']) {
      assert.deepEqual(await app.invoke('set_window_backdrop', { effect, dark: true }), {
        ok: false,
        error: `unknown window backdrop effect: ${effect}`,
      });
    }
    assert.deepEqual(await app.invoke('set_window_backdrop', { effect: null }), {
      ok: false,
      error: 'invalid args `dark` for command `set_window_backdrop`: command set_window_backdrop missing required key dark',
    });
    assert.deepEqual(await app.invoke('set_window_background', { background: [10, 20, 30] }), { ok: true, value: null });
  });

  test('a close request goes to a page that listens; other windows close at once', async () => {
    // A page that listens decides: here it keeps its window, then destroys it itself.
    const listening = await openNoteWindow(app, 'listens', { switchTo: true });
    await listenTo(app, ['window:close-requested']);
    await app.session.switchTo(main);
    assert.deepEqual(await app.invoke('window.close', { label: 'note-listens' }), { ok: true, value: null });
    // The request reaches the page in place of the close: once it is there, the close was decided.
    await app.session.switchTo(listening);
    assert.deepEqual(await waitForEvents(app, 1), [{ event: 'window:close-requested', payload: null }]);
    await app.session.switchTo(main);
    assert.ok((await labels(app)).includes('note-listens'));
    await app.invoke('window.destroy', { label: 'note-listens' });
    await waitUntil(async () => !(await labels(app)).includes('note-listens'), 'the page to close its window');

    // No listener: the window goes.
    await openNoteWindow(app, 'plain');
    await app.invoke('window.close', { label: 'note-plain' });
    await waitUntil(async () => !(await labels(app)).includes('note-plain'), 'the window without a listener to close');

    // A page that listens but hangs does not keep its window. The pages of all windows share one
    // web process, so while it hangs no page answers: the close comes from the window manager and
    // the window's end is seen on the X server.
    await openNoteWindow(app, 'hung', { switchTo: true });
    await listenTo(app, ['window:close-requested']);
    const hung = xid('Kelpa — hung');
    // Just before its loop the page asks the host to keep its window above: once the window
    // manager shows that, the page is busy.
    await app.session.execute(
      `setTimeout(() => {
         const request = { id: 1, cmd: 'window.set_always_on_top', args: { value: true } };
         document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify(request) }));
         const end = Date.now() + 8000;
         while (Date.now() < end);
       }, 50)`,
    );
    await waitUntil(
      () => execFileSync('xprop', ['-id', hung, '_NET_WM_STATE'], { encoding: 'utf8' }).includes('_NET_WM_STATE_ABOVE'),
      'the hung page to start its loop',
    );
    execFileSync('xdotool', ['windowactivate', '--sync', hung]);
    execFileSync('xdotool', ['key', 'alt+F4']);
    await waitUntil(() => !visibleWindows().includes(hung), 'the hung page to lose its window', 7000);
    await app.session.switchTo(main);
    // Once the page's loop ends the other pages answer again.
    await until(app, 'window.get_all_windows', {}, (v) => !v.includes('note-hung'), 'the hung window to be gone', 15000);
  });

  test('the close button asks the page first', async () => {
    // Alt+F4 is the window manager's close: the same request as the frame's close button.
    await openNoteWindow(app, 'button', { switchTo: true });
    await listenTo(app, ['window:close-requested']);
    await app.invoke('window.set_focus');
    await until(app, 'window.is_focused', {}, (v) => v === true, 'the note window to have the focus');
    execFileSync('xdotool', ['key', 'alt+F4']);
    assert.deepEqual(await waitForEvents(app, 1), [{ event: 'window:close-requested', payload: null }]);
    assert.ok((await labels(app)).includes('note-button'), 'the page decides');
    await app.invoke('event.unlisten', { event: 'window:close-requested' });
    execFileSync('xdotool', ['key', 'alt+F4']);
    await app.session.switchTo(main);
    await waitUntil(async () => !(await labels(app)).includes('note-button'), 'the window to close');
  });

  test('the windows share one web process, and each page still speaks for its own window', async () => {
    const a = await openNoteWindow(app, 'share-a');
    const b = await openNoteWindow(app, 'share-b');
    const { web } = engineProcesses(programProcess(app).pid);
    assert.equal(web.length, 1, `web processes: ${JSON.stringify(web)}`);
    // The calling window is the one whose view sent the request.
    await app.session.switchTo(a);
    await app.waitForPage();
    assert.equal(await app.session.execute('return window.__KELPA__.windowLabel'), 'note-share-a');
    assert.deepEqual(await app.invoke('window.set_always_on_top', { value: true }), { ok: true, value: null });
    await until(app, 'window.is_always_on_top', {}, (v) => v === true, 'always on top');
    await app.session.switchTo(b);
    await app.waitForPage();
    assert.equal(await app.session.execute('return window.__KELPA__.windowLabel'), 'note-share-b');
    assert.deepEqual(await app.invoke('window.is_always_on_top'), { ok: true, value: false });
    // Each view keeps its own navigation policy.
    await app.session.execute("location.href = 'data:text/html,<p>foreign</p>'");
    // The host decides a navigation in order with the page's requests: a request sent after it
    // is answered once the navigation was decided.
    assert.equal((await app.invoke('get_db_url')).ok, true);
    assert.equal(await app.session.url(), 'kelpa://localhost/capture.html');
    await app.session.switchTo(main);
    await app.invoke('window.destroy', { label: 'note-share-a' });
    await app.invoke('window.destroy', { label: 'note-share-b' });
    await waitUntil(async () => !(await labels(app)).includes('note-share-b'), 'the note windows to close');
  });

  test('pages drive their own windows within their grants', async () => {
    await openNoteWindow(app, 'grants', { switchTo: true });
    assert.deepEqual(await app.invoke('window.set_always_on_top', { value: true }), { ok: true, value: null });
    await until(app, 'window.is_always_on_top', {}, (v) => v === true, 'always on top');
    assert.deepEqual(await app.invoke('window.hide'), { ok: false, error: 'Command window.hide not allowed by ACL' });
    assert.deepEqual(await app.invoke('window.create', { options: { label: 'note-x', url: 'index.html' } }), {
      ok: false,
      error: 'Command window.create not allowed by ACL',
    });
    assert.deepEqual(await app.invoke('window.set_focus', { label: 'main' }), { ok: true, value: null });
    assert.deepEqual(await app.invoke('window.set_focus', { label: 'note-none' }), {
      ok: false,
      error: 'window not found: note-none',
    });
    const monitors = await app.invoke('window.available_monitors');
    assert.equal(monitors.ok, true);
    assert.deepEqual(monitors.value[0].size, { width: 1600, height: 1000 });
    assert.deepEqual(await app.invoke('window.current_monitor'), { ok: true, value: monitors.value[0] });
    // An existing label cannot be created twice.
    const again = await app.invoke('webview.create_webview_window', {
      options: { label: 'note-grants', url: 'capture.html' },
    });
    assert.deepEqual(again, { ok: false, error: 'a window with label `note-grants` already exists' });
    await app.session.switchTo(main);
    await app.invoke('window.destroy', { label: 'note-grants' });
  });
});
