// What the desktop checks of windows and launches share: polling a host command, the files of a
// test home, the X windows on the screen, and a note window opened from the current page.
import assert from 'node:assert/strict';
import { readFileSync, rmSync } from 'node:fs';
import path from 'node:path';
import { HANG_MS, sleep, waitUntil } from './wait.mjs';
import { searchWindows } from './xsearch.mjs';

// Polls a host command from the current page until its value satisfies `check`.
export async function until(app, cmd, args, check, what = cmd, timeoutMs = HANG_MS) {
  const end = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await app.invoke(cmd, args);
    if (last.ok && check(last.value)) return last.value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last answer ${JSON.stringify(last)}`);
    await sleep(50);
  }
}

export const socketOf = (home) => path.join(home.runtime, 'com.kelpa.desktop.sock');
export const stateFileOf = (home) => path.join(home.state, 'com.kelpa.desktop', 'window-state.json');
// Helper processes of the web engine may still be finishing their caches for a moment.
export function removeHome(home) {
  try {
    rmSync(home.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  } catch (e) {
    console.error(`could not remove ${home.root}: ${e.message}`);
  }
}

export function readState(home) {
  try {
    return JSON.parse(readFileSync(stateFileOf(home), 'utf8'));
  } catch {
    return null;
  }
}

// The X window id of the visible window titled `title`.
export function xid(title) {
  const ids = searchWindows(['--onlyvisible', '--name', `^${title}$`]);
  if (ids.length !== 1) throw new Error(`expected one visible window named ${title}, found ${ids.length}`);
  return ids[0];
}

// The ids of the visible X windows.
export function visibleWindows() {
  return searchWindows(['--onlyvisible', '--name', '.']);
}

// Opens a note window from the current page and answers its WebDriver handle, its page loaded.
// The window carries a note window's label (and so its grants) but shows the capture page, which
// boots nothing: these tests drive the windows themselves, without a notes page deciding for them.
export async function openNoteWindow(app, id, { switchTo = false } = {}) {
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

export const labels = async (app) => (await app.invoke('window.get_all_windows')).value;
