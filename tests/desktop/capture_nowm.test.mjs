// The capture overlay on a display without a window manager: the program places it on the monitor
// itself, sizes it to it and gives it the keys.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { REGION, SCREEN, assertOverlayCoversTheScreen, assertPatternCrop, clipboardPng, clipboardText, dragRegion, overlayGone, road, startCaptureBySecondLaunch, startProgram, stopProgram, xdotool } from './lib/capture_road.mjs';
import { decodePng } from './lib/png.mjs';
import { startXServer } from './lib/xserver.mjs';

test('without a window manager the overlay is still placed on the monitor, sized to it and given the keys', async () => {
  const xserver = await startXServer(SCREEN);
  try {
    process.env.DISPLAY = road.display = xserver.display;
    await startProgram();
    try {
      clipboardText('before');
      const overlay = await startCaptureBySecondLaunch();
      await assertOverlayCoversTheScreen();
      await dragRegion();
      xdotool('key', 'ctrl+c');
      await overlayGone(overlay);
      const png = clipboardPng();
      assert.ok(png, 'the clipboard offers image/png');
      assertPatternCrop(decodePng(png), REGION, 'clipboard');
    } finally {
      await stopProgram();
    }
  } finally {
    await xserver.stop();
  }
});
