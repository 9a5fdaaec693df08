// A capture asked for while the user types in a quick note, then left with Escape, gives the
// keyboard back to the quick note, not to the main window: on the real program under Xvfb and
// openbox, with real keys.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { secondLaunch } from './lib/launch.mjs';
import { activeWindow, focusedWindow, waitForFocusedWindow } from './lib/xfocus.mjs';
import { launchOverlay, overlayGone, road, startProgram, stopProgram, until, xdotool } from './lib/capture_road.mjs';

before(() => startProgram());
after(() => stopProgram());

const noteBodies = async () => {
  await road.app.session.switchTo(road.main);
  const rows = await road.app.invoke('sql.select', { db: road.db, query: "SELECT body FROM entities WHERE kind = 'note'" });
  assert.equal(rows.ok, true, rows.error);
  return rows.value.map((row) => row.body);
};

test('Escape in a capture asked for from a quick note gives the keyboard back to the quick note', async () => {
  const main = activeWindow();
  // A quick note from a second launch, as a desktop shortcut asks for it; typed into at once.
  const launched = await secondLaunch(road.app.home, ['--quick-note']);
  assert.equal(launched.code, 0, launched.stderr);
  const quickNote = await waitForFocusedWindow([main], 'the quick note window with the keyboard');
  xdotool('type', '--delay', '8', 'Before');
  await until('the first words saved', async () => (await noteBodies()).some((body) => body.includes('Before')));

  // The capture, asked for from outside while the quick note has the keyboard, then left.
  const before = await road.app.session.windowHandles();
  const overlay = await launchOverlay(1, before);
  xdotool('key', 'Escape');
  await overlayGone(overlay);

  await until('the quick note with the keyboard again', () => activeWindow() === quickNote && focusedWindow() === quickNote);
  xdotool('type', '--delay', '8', ' after');
  const bodies = await until('the words typed after the capture in the quick note', async () => {
    const all = await noteBodies();
    return all.some((body) => body.includes('after')) ? all : null;
  });
  assert.deepEqual(bodies, ['Before after\n']);
});
