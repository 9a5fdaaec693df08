// The window that has the keyboard, read from the X server and waited for: on a busy machine the
// window manager hands the focus over some time after a window appears, and keys sent before that
// go elsewhere.
import { spawnSync } from 'node:child_process';
import { waitUntil } from './wait.mjs';
import { searchWindows } from './xsearch.mjs';

const xdotool = (...args) => {
  const r = spawnSync('xdotool', args.map(String), { encoding: 'utf8' });
  return r.status === 0 ? r.stdout.trim() : null;
};

/** The active window's id (as xdotool prints it), or null while no window is active. */
export const activeWindow = () => xdotool('getactivewindow');

/** The top-level window holding the keyboard focus, or null. */
export const focusedWindow = () => xdotool('getwindowfocus');

/**
 * Waits until a window other than `others` (ids) is active and holds the keyboard focus, and
 * answers its id: a dialog the program opened is ready for keys.
 */
export function waitForFocusedWindow(others, what, timeoutMs) {
  const skip = new Set(others.map(String));
  return waitUntil(
    () => {
      const active = activeWindow();
      return active && !skip.has(active) && focusedWindow() === active ? active : null;
    },
    what,
    timeoutMs,
  );
}

/** The ids of the visible windows whose title matches `pattern` (every one by default). */
export function visibleWindows(pattern = '') {
  return searchWindows(['--onlyvisible', '--name', pattern]);
}
