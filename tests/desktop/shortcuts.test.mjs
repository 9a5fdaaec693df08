// System-wide shortcuts on the X server: a page registers combinations with apply_global_hotkeys,
// xdotool presses them, and the page counts the events that reach it.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { App } from './lib/app.mjs';
import { waitUntil } from './lib/wait.mjs';
import { holdCombination } from './lib/xgrab.mjs';

const N = 'Control+Shift+KeyN';
const M = 'Control+Shift+KeyM';
const K = 'Control+Alt+KeyK';
const status = (action, active, error = null) => ({ action, active, error });

let app;

before(async () => {
  app = await App.start({ env: { XDG_SESSION_TYPE: 'x11', WAYLAND_DISPLAY: undefined } });
  await app.waitForPage();
  await app.usePassivePage();
  for (const event of ['quick-note', 'capture-screen']) {
    assert.deepEqual(await app.invoke('event.listen', { event }), { ok: true, value: null });
  }
  await app.session.execute(`
    window.__hostEvents = [];
    document.addEventListener('kelpa:event', (e) => window.__hostEvents.push(JSON.parse(e.detail)));`);
});

after(async () => {
  await app?.stop();
  app?.cleanup();
});

async function apply(quickNote, captureScreen) {
  const r = await app.invoke('apply_global_hotkeys', { desired: { quickNote, captureScreen } });
  assert.equal(r.ok, true, r.error);
  return r.value;
}

async function received() {
  return app.session.execute('return window.__hostEvents.splice(0)');
}

// Runs the key action, then presses `marker`, a combination registered for the other event, and
// answers the events that reached the page before the marker's. The shortcut service handles the
// server's key events in the order they came and the page gets its events in the order they were
// sent, so once the marker's event is there, everything the action caused is there before it.
async function eventsAfter(action, marker) {
  await received();
  action();
  execFileSync('xdotool', ['key', marker.keys]);
  const got = [];
  await waitUntil(async () => {
    got.push(...(await received()));
    return got.at(-1)?.event === marker.event;
  }, `the ${marker.event} event of ${marker.keys}`);
  return got.slice(0, -1).map((e) => `${e.event}:${JSON.stringify(e.payload)}`);
}

const marker = (keys, event) => ({ keys, event });
// The capture-screen event of M, the marker of the tests that press the quick-note combination.
const markers = { m: marker('ctrl+shift+m', 'capture-screen') };

const press = (keys) => () => execFileSync('xdotool', ['key', keys]);

test('a press anywhere gives the page exactly one event, also for a held key and with CapsLock on', async () => {
  assert.deepEqual(await apply(N, M), [status('quick-note', N), status('capture-screen', M)]);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+n'), markers.m), ['quick-note:null']);

  // Held down long past the auto-repeat delay: still one press.
  const held = await eventsAfter(() => {
    execFileSync('xdotool', ['keydown', 'ctrl+shift+n']);
    execFileSync('sleep', ['1.5']);
    execFileSync('xdotool', ['keyup', 'n']);
    execFileSync('xdotool', ['keyup', 'ctrl+shift']);
  }, markers.m);
  assert.deepEqual(held, ['quick-note:null']);

  // The grab covers the lock states too.
  execFileSync('xdotool', ['key', 'Caps_Lock']);
  try {
    assert.deepEqual(await eventsAfter(press('ctrl+shift+n'), markers.m), ['quick-note:null']);
  } finally {
    execFileSync('xdotool', ['key', 'Caps_Lock']);
  }
});

test('swapping the two combinations in one call leaves both active', async () => {
  assert.deepEqual(await apply(N, M), [status('quick-note', N), status('capture-screen', M)]);
  assert.deepEqual(await apply(M, N), [status('quick-note', M), status('capture-screen', N)]);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+m'), marker('ctrl+shift+n', 'capture-screen')), ['quick-note:null']);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+n'), marker('ctrl+shift+m', 'quick-note')), ['capture-screen:null']);
});

test('a combination another X client holds is occupied until that client lets go', async () => {
  assert.deepEqual(await apply(N, M), [status('quick-note', N), status('capture-screen', M)]);
  const other = await holdCombination('k', ['control', 'alt']);
  let released = false;
  try {
    const [quick, capture] = await apply(K, M);
    assert.equal(quick.active, N, 'the previous combination stays');
    assert.match(quick.error, /^hotkey_occupied: HotKey already registered/);
    assert.deepEqual(capture, status('capture-screen', M));
    assert.deepEqual(await eventsAfter(press('ctrl+shift+n'), markers.m), ['quick-note:null'], 'and still works');
    await other.release();
    released = true;
    assert.deepEqual(await apply(K, M), [status('quick-note', K), status('capture-screen', M)]);
    assert.deepEqual(await eventsAfter(press('ctrl+alt+k'), markers.m), ['quick-note:null']);
  } finally {
    if (!released) await other.release();
  }
});

test('key names are physical keys: a Cyrillic layout changes nothing', async () => {
  assert.deepEqual(await apply(N, K), [status('quick-note', N), status('capture-screen', K)]);
  execFileSync('setxkbmap', ['ru']);
  try {
    // The grabs made under the Latin layout outlive the keyboard change.
    assert.deepEqual(
      await eventsAfter(press('ctrl+shift+Cyrillic_te'), marker('ctrl+alt+Cyrillic_el', 'capture-screen')),
      ['quick-note:null'],
    );
    // Registered while the layout has no Latin letter at all.
    assert.deepEqual(await apply(N, M), [status('quick-note', N), status('capture-screen', M)]);
    assert.deepEqual(
      await eventsAfter(press('ctrl+shift+Cyrillic_softsign'), marker('ctrl+shift+Cyrillic_te', 'quick-note')),
      ['capture-screen:null'],
    );
  } finally {
    execFileSync('setxkbmap', ['us']);
  }
  assert.deepEqual(await eventsAfter(press('ctrl+shift+m'), marker('ctrl+shift+n', 'quick-note')), ['capture-screen:null']);
});

test('wishes the host cannot meet come back as statuses; null releases', async () => {
  await apply(N, null);
  const [quick, capture] = await apply('Control+Shift+Nope', N);
  assert.deepEqual(quick, status('quick-note', N, 'hotkey_invalid: invalid hotkey "Control+Shift+Nope": unknown key "Nope"'));
  assert.deepEqual(capture, status('capture-screen', null, `hotkey_own_conflict: HotKey already registered: ${N}`));
  assert.deepEqual(await apply(null, M), [status('quick-note', null), status('capture-screen', M)]);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+n'), markers.m), []);
  assert.deepEqual(await apply(null, null), [status('quick-note', null), status('capture-screen', null)]);
});

test('in a Wayland session every registration is refused', async () => {
  const wayland = await App.start({ env: { XDG_SESSION_TYPE: 'wayland' } });
  try {
    await wayland.waitForPage();
    const r = await wayland.invoke('apply_global_hotkeys', { desired: { quickNote: N, captureScreen: null } });
    assert.equal(r.ok, true);
    assert.equal(r.value[0].active, null);
    assert.match(r.value[0].error, /^hotkey_refused: system-wide shortcuts are not available in a Wayland session/);
    assert.deepEqual(r.value[1], status('capture-screen', null));
  } finally {
    await wayland.stop();
    wayland.cleanup();
  }
});
