// Capture after capture, the overlay takes the keyboard as it shows: a real Escape reaches it with
// no click, on the real program under Xvfb and openbox.
import { test, after, before } from 'node:test';
import { spawnSync } from 'node:child_process';
import { OVERLAY_TITLE, frames, launchOverlay, mainVisible, road, startProgram, stopProgram, until, visibleWindows, xdotool, xenv } from './lib/capture_road.mjs';

before(() => startProgram());
after(() => stopProgram());

test('every overlay takes the keyboard as it shows: real keys reach it without a click, capture after capture', async () => {
  // The overlay is shown by the host once its page has drawn the frame; from that moment the keys
  // are its own. A window shown before the window manager has taken it, or one the window manager
  // will not activate on an application's word, leaves the keys elsewhere until a click.
  for (let round = 1; round <= 12; round++) {
    const before = await road.app.session.windowHandles();
    // The user's own input just before the capture, as a press of the capture shortcut would be.
    xdotool('mousemove', 20 + round, 980);
    xdotool('click', 1);
    const overlay = await launchOverlay(round, before);
    xdotool('key', 'Escape');
    try {
      await until(`overlay ${round} to take Escape`, async () => !(await road.app.session.windowHandles()).includes(overlay));
    } catch (error) {
      const focus = spawnSync('xdotool', ['getwindowfocus'], { encoding: 'utf8', env: xenv() }).stdout.trim();
      throw new Error(`${error.message}: the keyboard focus is on ${focus}, the overlay is ${visibleWindows(OVERLAY_TITLE).join()}`);
    }
    await until('the main window back', () => mainVisible());
    await road.app.session.switchTo(road.main);
  }
  await until('the frames deleted', () => frames().length === 0);
});
