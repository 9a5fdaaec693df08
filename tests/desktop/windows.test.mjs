// The windows of a running instance, end to end: pages drive their windows through the window
// service within their grants, a close request goes to the page first, a hung page does not keep
// its window, and the windows share one web process.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { App } from './lib/app.mjs';
import { listenTo, waitForEvents } from './lib/events.mjs';
import { engineProcesses, programProcess } from './lib/processes.mjs';
import { waitUntil } from './lib/wait.mjs';
import { labels, openNoteWindow, until, visibleWindows, xid } from './lib/windows.mjs';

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
         const end = Date.now() + 20000;
         while (Date.now() < end);
         localStorage.setItem('hung-loop-ended', String(Date.now()));
       }, 50)`,
    );
    await waitUntil(
      () => execFileSync('xprop', ['-id', hung, '_NET_WM_STATE'], { encoding: 'utf8' }).includes('_NET_WM_STATE_ABOVE'),
      'the hung page to start its loop',
    );
    execFileSync('xdotool', ['windowactivate', '--sync', hung]);
    execFileSync('xdotool', ['key', 'alt+F4']);
    await waitUntil(() => !visibleWindows().includes(hung), 'the hung page to lose its window');
    const goneAt = Date.now();
    await app.session.switchTo(main);
    // Once the page's loop ends the other pages answer again. The window went while the page was
    // still in its loop: the loop wrote when it ended (the pages share their storage).
    await until(app, 'window.get_all_windows', {}, (v) => !v.includes('note-hung'), 'the hung window to be gone');
    const loopEnded = Number(await app.session.execute("return localStorage.getItem('hung-loop-ended')"));
    assert.ok(loopEnded > 0, 'the hung page ended its loop');
    assert.ok(goneAt < loopEnded, `the window went ${goneAt - loopEnded} ms after the page's loop ended, not while it hung`);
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

describe('the code each kind of window loads', () => {
  let app;
  before(async () => {
    app = await App.start();
    await app.waitForBoot();
  });
  after(async () => {
    await app?.stop();
    app?.cleanup();
  });

  // The scripts the current window's page has asked for, by file name: its own script and the
  // modules it preloads (the page's code preloads every chunk it imports, before it imports it).
  const scripts = async () =>
    (
      await app.session.execute(
        "return [...document.querySelectorAll('script[src], link[rel=modulepreload]')].map((e) => e.src || e.href)",
      )
    ).map((url) => url.slice(url.lastIndexOf('/') + 1));

  test("a note window loads only what it shows, none of the main window's screens", async () => {
    const main = await app.session.windowHandle();
    const id = '00000000-0000-4000-8000-0000000000c1';
    const db = (await app.invoke('get_db_url')).value;
    const inserted = await app.invoke('sql.execute', {
      db,
      query:
        "INSERT INTO entities (id, kind, title, body, content_type, created_at, updated_at, device_id, local_seq) VALUES (?, 'note', 'Chunk check', 'Chunk check\nthe body', 'text', 1, 1, 'desktop-test', 1)",
      values: [id],
    });
    assert.equal(inserted.ok, true, inserted.error);
    const mainScripts = await scripts();

    const before = await app.session.windowHandles();
    const created = await app.invoke('webview.create_webview_window', {
      options: { label: `note-${id}`, url: `index.html?note=${id}`, title: 'Chunk check', width: 640, height: 560 },
    });
    assert.deepEqual(created, { ok: true, value: null });
    const handle = await waitUntil(async () => (await app.session.windowHandles()).find((h) => !before.includes(h)), 'the note window');
    await app.session.switchTo(handle);
    await app.waitForBoot();
    await app.session.waitFor("return document.querySelector('.cm-content')?.textContent.includes('the body') ? true : null");
    const noteScripts = await scripts();
    await app.session.switchTo(main);

    const listed = `main: ${mainScripts.join(', ')}; note: ${noteScripts.join(', ')}`;
    assert.ok(mainScripts.some((name) => name.startsWith('MainApp-')), `the main window's screens come as a chunk of their own (${listed})`);
    assert.ok(noteScripts.some((name) => name.startsWith('NoteWindowApp-')), `the note window has its own chunk (${listed})`);
    assert.deepEqual(
      noteScripts.filter((name) => name.startsWith('MainApp-') || name.startsWith('DrawingWindowApp-')),
      [],
      `the note window leaves the other windows' code alone (${listed})`,
    );
  });
});

describe('note windows opened one after another', () => {
  // The place and size of an X window as the screen has it.
  const geometry = (id) => {
    const shell = Object.fromEntries(
      execFileSync('xdotool', ['getwindowgeometry', '--shell', id], { encoding: 'utf8' })
        .trim()
        .split('\n')
        .map((line) => line.split('=')),
    );
    return { x: Number(shell.X), y: Number(shell.Y), width: Number(shell.WIDTH), height: Number(shell.HEIGHT) };
  };
  const covers = (a, b) => a.x <= b.x && a.y <= b.y && a.x + a.width >= b.x + b.width && a.y + a.height >= b.y + b.height;

  test('each steps down and right from the one before, and none covers another', async () => {
    const app = await App.start();
    try {
      await app.waitForPage();
      await app.usePassivePage();
      const frames = [];
      for (const n of [1, 2, 3]) {
        await openNoteWindow(app, `step-${n}`);
        const id = await waitUntil(() => {
          try {
            return xid(`Kelpa — step-${n}`);
          } catch {
            return null;
          }
        }, `the window step-${n} on the screen`);
        frames.push(geometry(id));
      }
      for (let i = 1; i < frames.length; i++) {
        assert.ok(frames[i].x > frames[i - 1].x && frames[i].y > frames[i - 1].y, `window ${i + 1} below and right of ${i}: ${JSON.stringify(frames)}`);
      }
      for (const a of frames) {
        for (const b of frames) {
          if (a !== b) assert.ok(!covers(a, b), `no window covers another: ${JSON.stringify(frames)}`);
        }
      }
    } finally {
      await app.stop();
      app.cleanup();
    }
  });
});
