// The host foundation, end to end: the main window as declared, the command surface seen from a
// page, the per-window grants, pages that leave our origin, and the data folder.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';
import { listenTo, waitForEvents } from './lib/events.mjs';
import { waitUntil } from './lib/wait.mjs';

const COMMANDS = [
  'get_desktop_environment', 'get_pending_capture_screen', 'get_pending_quick_note', 'has_warned_window_count',
  'mark_warned_window_count', 'reveal_window', 'set_window_backdrop', 'set_window_background', 'show_main_window',
  'skip_window_reveal', 'begin_transaction', 'commit_transaction', 'execute_in_transaction', 'get_db_load_failure',
  'get_db_url', 'record_db_load_failure', 'rollback_transaction', 'select_in_transaction', 'capture_monitor',
  'enumerate_monitors', 'export_dialog_default_path', 'export_dir_matches', 'is_flatpak', 'open_external',
  'open_folder', 'request_screenshot_permission', 'save_capture_region', 'save_drawing_export',
  'screenshot_export_exists', 'apply_global_hotkeys', 'clear_background_presence', 'enable_background_presence',
  'get_capture_screen_command', 'get_quick_note_command', 'get_session_type', 'set_tray_enabled',
  'set_tray_menu_labels', 'touch_diag_log', 'touch_diag_path',
];

let app;
let legacyBytes;

before(async () => {
  // A database left in the former folder by an earlier version.
  const home = makeHome();
  mkdirSync(home.legacy, { recursive: true });
  legacyBytes = Buffer.from('SQLite format 3\u0000 earlier version');
  writeFileSync(path.join(home.legacy, 'notes.db'), legacyBytes);
  app = await App.start({ home, env: { XDG_CURRENT_DESKTOP: undefined, FLATPAK_ID: undefined } });
  await app.waitForPage();
});

after(async () => {
  await app?.stop();
  app?.cleanup();
});

test('the main window is the declared window on our page; its boot fallback turns the system frame on', async () => {
  assert.equal(await app.session.url(), 'kelpa://localhost/index.html');
  assert.equal(await app.session.execute('return window.__KELPA__.windowLabel'), 'main');
  const win = app.xWindow('Kelpa');
  assert.equal(win.width, 1100);
  assert.equal(win.height, 720);
  assert.match(win.props, /program specified minimum size: 480 by 480/);
  // The former file is no database: the page shows its boot fallback, which has no title bar of
  // its own, so the system frame is on (the frameless window of a good start: workspace.test.mjs).
  assert.equal(await app.waitForPage(), 'failed');
  const decorations = () => app.xWindow('Kelpa').props.match(/_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)/)?.[1]?.split(',').map((s) => s.trim())[2];
  await waitUntil(() => decorations() === '0x1', 'the system frame to be on');
});

test('every one of the 39 command names reaches the dispatcher', async () => {
  assert.equal(COMMANDS.length, 39);
  for (const name of COMMANDS) {
    const r = await app.invoke(name, {});
    if (!r.ok) assert.notEqual(r.error, `Command ${name} not found`, name);
  }
  for (const name of ['Get_db_url', 'get_db_url ', 'get_db', 'plugin_get_db_url']) {
    assert.deepEqual(await app.invoke(name, {}), { ok: false, error: `Command ${name} not found` });
  }
});

test('arguments are read before a body runs', async () => {
  const colour = await app.invoke('reveal_window', { background: [1, 2, 3, 4] });
  assert.equal(colour.ok, false);
  assert.match(colour.error, /^invalid args `background` for command `reveal_window`: /);
  const negative = await app.invoke('save_capture_region', {
    srcPath: '/tmp/x.png', x: -1, y: 0, width: 1, height: 1, drawingId: 'd',
  });
  assert.match(negative.error, /^invalid args `x` for command `save_capture_region`: /);
  assert.equal(
    (await app.invoke('enable_background_presence', { status: 's' })).error,
    'invalid args `reason` for command `enable_background_presence`: command enable_background_presence missing required key reason',
  );
  assert.deepEqual(await app.invoke('enable_background_presence', { status: 's', reason: 'r', extra: 1 }), {
    ok: true,
    value: false,
  });
});

test('environment queries answer from the process environment', async () => {
  assert.deepEqual(await app.invoke('get_desktop_environment'), { ok: true, value: '' });
  assert.deepEqual(await app.invoke('is_flatpak'), { ok: true, value: false });
  const quick = await app.invoke('get_quick_note_command');
  assert.equal(quick.value, `${process.env.KELPA_BIN} --quick-note`);
  assert.deepEqual(await app.invoke('get_pending_quick_note'), { ok: true, value: false });
});

test('the tray commands find the icon built at start', async () => {
  assert.deepEqual(await app.invoke('set_tray_enabled', { enabled: true }), { ok: true, value: null });
  assert.deepEqual(await app.invoke('set_tray_enabled', { enabled: true }), { ok: true, value: null });
  assert.deepEqual(
    await app.invoke('set_tray_menu_labels', { quickNote: 'Quick note', captureScreen: '', open: 'Open Kelpa', quit: 'Quit' }),
    { ok: true, value: null },
  );
  assert.deepEqual(await app.invoke('set_tray_enabled', { enabled: false }), { ok: true, value: null });
});

test('the former database is copied once and get_db_url names the copy', async () => {
  const target = path.join(app.home.appData, 'notes.db');
  assert.deepEqual(readFileSync(target), legacyBytes);
  assert.ok(existsSync(path.join(app.home.legacy, 'notes.db')), 'the former file stays');
  assert.ok(!existsSync(target + '.tmp'));
  assert.match(app.stdout, /\[xdg-data-dir\] notes\.db migrated from .*com\.kelpa\.desktop to .*notes\.db \(legacy file kept\)/);
  const url = await app.invoke('get_db_url');
  assert.deepEqual(url, { ok: true, value: `sqlite:${target}` });
  assert.deepEqual(await app.invoke('get_db_url'), url);
});

test('the main window may use the services its grants name, within the file scopes', async () => {
  const os = await app.invoke('os.platform');
  assert.deepEqual(os, { ok: true, value: 'linux' });
  const inside = path.join(app.home.appData, 'crash-logs');
  assert.deepEqual(await app.invoke('fs.mkdir', { path: inside, options: { recursive: true } }), { ok: true, value: null });
  const outside = await app.invoke('fs.read_file', { path: path.join(app.home.appData, 'notes.db') });
  assert.equal(outside.ok, false);
  assert.match(outside.error, /forbidden path/);
  assert.deepEqual(await app.invoke('opener.open_url', { url: 'https://example.com/' }), {
    ok: false,
    error: 'Command opener.open_url not allowed by ACL',
  });
});

test('a note window is refused a service its grants lack', async () => {
  const main = await app.session.windowHandle();
  const created = await app.invoke('webview.create_webview_window', {
    options: { label: 'note-abc', url: 'index.html?note=abc', title: 'Kelpa — note', width: 640, height: 560 },
  });
  assert.deepEqual(created, { ok: true, value: null });
  const handle = await waitUntil(async () => (await app.session.windowHandles()).find((h) => h !== main), 'the note window');
  await app.session.switchTo(handle);
  await app.waitForPage();
  assert.equal(await app.session.execute('return window.__KELPA__.windowLabel'), 'note-abc');
  assert.deepEqual(await app.invoke('fs.read_file', { path: path.join(app.home.appData, 'crash-logs', 'x') }), {
    ok: false,
    error: 'Command fs.read_file not allowed by ACL',
  });
  assert.deepEqual(await app.invoke('os.platform'), { ok: true, value: 'linux' });
  // Host commands need no grant.
  assert.equal((await app.invoke('get_db_url')).ok, true);
  await app.session.switchTo(main);
});

test('every request is answered under its own id, whatever its body holds', async () => {
  const deep = (n) => '['.repeat(n) + ']'.repeat(n);
  const tooDeep = 'invalid request: arrays and objects nested deeper than 64 levels';
  const cases = [
    // JSON.stringify writes an emoji cut in half as a lone escape.
    { body: (id) => JSON.stringify({ id, cmd: 'event.emit', args: { event: 'cut', payload: 'note 😀'.slice(0, -1) } }), ok: true },
    { body: (id) => `{"id":${id},"cmd":"event.emit","args":{"event":"deep","payload":${deep(30000)}}}`, error: tooDeep },
    { body: (id) => `{"id":${id},"cmd":"sql.execute","args":{"db":"x","query":"SELECT ?","values":${deep(30000)}}}`, error: tooDeep },
    { body: (id) => `{"id":${id},"cmd":"get_db_url","args":{"x":`, error: /^invalid request: / },
  ];
  let id = 500000;
  for (const c of cases) {
    id += 1;
    const reply = await app.sendRaw(c.body(id), id);
    assert.ok(reply, `no answer for ${c.body(id).slice(0, 80)}`);
    if (c.ok) assert.deepEqual(reply, { id, ok: true, value: null });
    else if (c.error instanceof RegExp) assert.match(reply.error, c.error);
    else assert.deepEqual(reply, { id, ok: false, error: c.error });
  }
  // The host is still there.
  assert.equal((await app.invoke('get_db_url')).ok, true);
});

test('an event reaches the page with its text whole, however long, and not its sender when asked', async () => {
  await listenTo(app, ['texts']);
  const odd = 'quote " backslash \\ line\nbreak \u2028\u2029 nul \u0000 emoji 😀 ёж </script> ${x}';
  const long = Array.from({ length: 100000 }, (_, i) => `n-${i}-${odd.length}`);
  for (const payload of [odd, { long }]) {
    assert.deepEqual(await app.invoke('event.emit', { event: 'texts', payload }), { ok: true, value: null });
    assert.deepEqual(await waitForEvents(app, 1), [{ event: 'texts', payload }]);
  }
  // Left out, the sender gets nothing, and the event sent after it arrives alone.
  assert.deepEqual(await app.invoke('event.emit', { event: 'texts', payload: 1, exceptSender: true }), { ok: true, value: null });
  assert.deepEqual(await app.invoke('event.emit', { event: 'texts', payload: 2 }), { ok: true, value: null });
  assert.deepEqual(await waitForEvents(app, 1), [{ event: 'texts', payload: 2 }]);
});

test('an oversized request is refused at once, and the request after it answers', async () => {
  // A 50 MB file name: the bridge refuses it before it is posted; written with its name after its
  // arguments, the bridge cannot read the name and the host refuses it before reading it.
  const name = 'n'.repeat(50 * 1024 * 1024);
  const refusal = 'request too large: command save_drawing_export takes at most 4194304 bytes';
  const cases = [
    { where: 'in the page', text: (id) => JSON.stringify({ id, cmd: 'save_drawing_export', args: { srcPath: 'a.png', fileName: name, overwrite: false } }) },
    { where: 'in the host', text: (id) => JSON.stringify({ args: { srcPath: 'a.png', fileName: name, overwrite: false }, cmd: 'save_drawing_export', id }) },
  ];
  let id = 600000;
  for (const c of cases) {
    id += 2;
    const seen = await app.session.executeAsync(
      `const [text, big, next, done] = arguments;
       const replies = [];
       let answeredBeforeNext = false;
       const onReply = (e) => {
         const r = JSON.parse(e.detail);
         if (r.id !== big && r.id !== next) return;
         replies.push(r);
         if (r.id === next) {
           document.removeEventListener('kelpa:ipc-reply', onReply);
           done({ replies, answeredBeforeNext });
         }
       };
       document.addEventListener('kelpa:ipc-reply', onReply);
       document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: text }));
       answeredBeforeNext = replies.length === 1;
       document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify({ id: next, cmd: 'get_db_url', args: {} }) }));`,
      c.text(id),
      id,
      id + 1,
    );
    // Answers keep the order the host took the requests in: the refusal comes first.
    assert.deepEqual(seen.replies.map((r) => [r.id, r.ok, r.error]), [[id, false, refusal], [id + 1, true, undefined]], c.where);
    // The page's bridge answers before the next request is even sent.
    assert.equal(seen.answeredBeforeNext, c.where === 'in the page', c.where);
  }
});

test('a page cannot leave our origin, and other documents cannot reach the host', async () => {
  // Navigation away from our pages is refused: the document stays ours.
  await app.session.execute("location.href = 'data:text/html,<p id=foreign>foreign</p>'");
  await requestAfterNavigation();
  assert.equal(await app.session.url(), 'kelpa://localhost/index.html');
  // Pages cannot open windows of their own.
  assert.equal(await app.session.execute("return window.open('https://example.com/') === null"), true);
  // A document of another origin inside our page (a sandboxed frame) has no bridge.
  const reached = await app.session.executeAsync(`
    const done = arguments[0];
    const f = document.createElement('iframe');
    f.sandbox = 'allow-scripts';
    f.srcdoc = '<script>parent.postMessage(String(typeof window.__KELPA__) + "/" + String(!!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kelpa)), "*")<\\/script>';
    // The page's policy refuses every frame: the engine then neither loads it nor tells the page
    // (no load, no policy event). The refusal is decided when the frame starts to navigate, on
    // appending it; the page then asks the host for its own policy, and answers with what the frame
    // said by then, or the policy.
    let said = null;
    window.addEventListener('message', (e) => { said = e.data; }, { once: true });
    document.body.appendChild(f);
    fetch(location.href).then((r) => done(said ?? r.headers.get('content-security-policy')), (e) => done(String(e)));`);
  assert.equal(typeof reached, 'string', `the frame test answered ${reached}`);
  if (reached.includes('frame-src')) assert.match(reached, /frame-src 'none'/);
  else assert.equal(reached, 'undefined/false', `foreign frame saw ${reached}`);
});

test('links to the web that would open a new window are kept from navigating', async () => {
  const outcome = await app.session.execute(`
    const make = (attrs) => {
      const a = document.createElement('a');
      Object.assign(a, attrs);
      a.textContent = 'link';
      document.body.appendChild(a);
      return a;
    };
    const clickOn = (a, init = {}) => {
      const ev = new MouseEvent('click', { bubbles: true, cancelable: true, button: 0, ...init });
      a.dispatchEvent(ev);
      a.remove();
      return ev.defaultPrevented;
    };
    return {
      blank: clickOn(make({ href: 'https://example.com/', target: '_blank' })),
      ctrl: clickOn(make({ href: 'https://example.com/' }), { ctrlKey: true }),
      mail: clickOn(make({ href: 'mailto:someone@example.com', target: '_blank' })),
      plain: clickOn(make({ href: 'https://example.com/plain' })),
      alt: clickOn(make({ href: 'https://example.com/', target: '_blank' }), { altKey: true }),
      ftp: clickOn(make({ href: 'ftp://example.com/', target: '_blank' })),
    };`);
  assert.deepEqual(outcome, { blank: true, ctrl: true, mail: true, plain: false, alt: false, ftp: false });
  // The links the page left alone tried to navigate; the navigation policy kept the page.
  await requestAfterNavigation();
  assert.equal(await app.session.url(), 'kelpa://localhost/index.html');
});

// The page asks the host for a navigation's decision on the same way as for its requests: once a
// request sent after the navigation began is answered, the host has decided the navigation.
async function requestAfterNavigation() {
  assert.equal((await app.invoke('get_db_url')).ok, true);
}
