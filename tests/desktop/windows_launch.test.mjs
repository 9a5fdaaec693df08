// Launch flags and single instance, end to end: second launches hand their flags to the running
// instance, one instance survives kill -9 and simultaneous starts, and the main window comes back
// where the user left it.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { App, makeHome } from './lib/app.mjs';
import { finished, launch, secondLaunch } from './lib/launch.mjs';
import { listenTo, takeEvents, waitForEvents } from './lib/events.mjs';
import { HANG_MS, waitUntil } from './lib/wait.mjs';
import { labels, openNoteWindow, readState, removeHome, socketOf, stateFileOf, until, xid } from './lib/windows.mjs';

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
