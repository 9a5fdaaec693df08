// Capture after capture, Ctrl+S pressed right after the region is dragged out saves it: the overlay
// has the keys with no click, on the real program under Xvfb and openbox.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { OVERLAY_TITLE, dragRegion, drawings, frames, launchOverlay, overlayGone, road, startProgram, stopProgram, until, visibleWindows, xdotool, xenv } from './lib/capture_road.mjs';

before(() => startProgram());
after(() => stopProgram());

test('Ctrl+S right after a region is drawn saves it, capture after capture, with no click to give the overlay the keys', async () => {
  for (let round = 1; round <= 6; round++) {
    const rows = (await drawings()).length;
    const before = await road.app.session.windowHandles();
    const overlay = await launchOverlay(round, before);
    // The region is drawn by dragging (a press that makes no click), then the keys at once.
    await dragRegion();
    xdotool('key', 'ctrl+s');
    try {
      await overlayGone(overlay);
    } catch (error) {
      const focus = spawnSync('xdotool', ['getwindowfocus'], { encoding: 'utf8', env: xenv() }).stdout.trim();
      throw new Error(`round ${round}, ${error.message}: the keyboard focus is on ${focus}, the overlay is ${visibleWindows(OVERLAY_TITLE).join()}`);
    }
    assert.equal((await drawings()).length, rows + 1, `round ${round}: one new drawing`);
  }
  await until('the frames deleted', () => frames().length === 0);
});
