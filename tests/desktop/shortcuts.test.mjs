// System-wide shortcuts on the X server: a page registers combinations with apply_global_hotkeys,
// xdotool presses them, and the page counts the events that reach it.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { App } from './lib/app.mjs';
import { holdCombination } from './lib/xgrab.mjs';

const N = 'Control+Shift+KeyN';
const M = 'Control+Shift+KeyM';
const K = 'Control+Alt+KeyK';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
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

// Runs the key action, then collects the events that arrive: waits for a first one (or for the
// time a lost event would need), then a while longer so that a second one would be seen too.
async function eventsAfter(action, { expectNone = false } = {}) {
  await received();
  action();
  const got = [];
  const end = Date.now() + (expectNone ? 1000 : 5000);
  while (Date.now() < end && got.length === 0) {
    got.push(...(await received()));
    if (got.length === 0) await sleep(50);
  }
  await sleep(700);
  got.push(...(await received()));
  return got.map((e) => `${e.event}:${JSON.stringify(e.payload)}`);
}

const press = (keys) => () => execFileSync('xdotool', ['key', keys]);

test('a press anywhere gives the page exactly one event, also for a held key and with CapsLock on', async () => {
  assert.deepEqual(await apply(N, null), [status('quick-note', N), status('capture-screen', null)]);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+n')), ['quick-note:null']);

  // Held down long past the auto-repeat delay: still one press.
  const held = await eventsAfter(() => {
    execFileSync('xdotool', ['keydown', 'ctrl+shift+n']);
    execFileSync('sleep', ['1.5']);
    execFileSync('xdotool', ['keyup', 'n']);
    execFileSync('xdotool', ['keyup', 'ctrl+shift']);
  });
  assert.deepEqual(held, ['quick-note:null']);

  // The grab covers the lock states too.
  execFileSync('xdotool', ['key', 'Caps_Lock']);
  try {
    assert.deepEqual(await eventsAfter(press('ctrl+shift+n')), ['quick-note:null']);
  } finally {
    execFileSync('xdotool', ['key', 'Caps_Lock']);
  }
});

test('swapping the two combinations in one call leaves both active', async () => {
  assert.deepEqual(await apply(N, M), [status('quick-note', N), status('capture-screen', M)]);
  assert.deepEqual(await apply(M, N), [status('quick-note', M), status('capture-screen', N)]);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+m')), ['quick-note:null']);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+n')), ['capture-screen:null']);
});

test('a combination another X client holds is occupied until that client lets go', async () => {
  assert.deepEqual(await apply(N, null), [status('quick-note', N), status('capture-screen', null)]);
  const other = await holdCombination('k', ['control', 'alt']);
  let released = false;
  try {
    const [quick, capture] = await apply(K, null);
    assert.equal(quick.active, N, 'the previous combination stays');
    assert.match(quick.error, /^hotkey_occupied: HotKey already registered/);
    assert.deepEqual(capture, status('capture-screen', null));
    assert.deepEqual(await eventsAfter(press('ctrl+shift+n')), ['quick-note:null'], 'and still works');
    await other.release();
    released = true;
    assert.deepEqual(await apply(K, null), [status('quick-note', K), status('capture-screen', null)]);
    assert.deepEqual(await eventsAfter(press('ctrl+alt+k')), ['quick-note:null']);
  } finally {
    if (!released) await other.release();
  }
});

test('key names are physical keys: a Cyrillic layout changes nothing', async () => {
  assert.deepEqual(await apply(N, null), [status('quick-note', N), status('capture-screen', null)]);
  execFileSync('setxkbmap', ['ru']);
  try {
    // The grab made under the Latin layout outlives the keyboard change.
    assert.deepEqual(await eventsAfter(press('ctrl+shift+Cyrillic_te')), ['quick-note:null']);
    // Registered while the layout has no Latin letter at all.
    assert.deepEqual(await apply(N, M), [status('quick-note', N), status('capture-screen', M)]);
    assert.deepEqual(await eventsAfter(press('ctrl+shift+Cyrillic_softsign')), ['capture-screen:null']);
  } finally {
    execFileSync('setxkbmap', ['us']);
  }
  assert.deepEqual(await eventsAfter(press('ctrl+shift+m')), ['capture-screen:null']);
});

test('wishes the host cannot meet come back as statuses; null releases', async () => {
  await apply(N, null);
  const [quick, capture] = await apply('Control+Shift+Nope', N);
  assert.deepEqual(quick, status('quick-note', N, 'hotkey_invalid: invalid hotkey "Control+Shift+Nope": unknown key "Nope"'));
  assert.deepEqual(capture, status('capture-screen', null, `hotkey_own_conflict: HotKey already registered: ${N}`));
  assert.deepEqual(await apply(null, null), [status('quick-note', null), status('capture-screen', null)]);
  assert.deepEqual(await eventsAfter(press('ctrl+shift+n'), { expectNone: true }), []);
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
