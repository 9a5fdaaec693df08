// The islands draw their elevation and border from an image of them (a box-shadow is blurred anew
// each time anything inside repaints). In the engine users run, an island must look as the theme's
// elevation and border drawn by CSS itself: a reference box with the theme's box-shadow and border
// beside an island of the same size, on the window's surface, compared pixel by pixel in the light
// and the dark scheme.
import { test } from "node:test";
import assert from "node:assert/strict";
import { App, SCREENSHOT_ENV } from "./lib/app.mjs";
import { setScheme } from "./lib/contrast.mjs";
import { decodePng } from "./lib/png.mjs";
import { afterRender } from "./lib/wait.mjs";

const BOX = { top: 100, width: 400, height: 300 };
const LEFT = { reference: 100, island: 700 };
// The shadow reaches about 30 px beyond a box: compare everything within 50 px of it.
const MARGIN = 50;

const SCENE = `
  document.getElementById('kelpa-frame-scene')?.remove();
  const scene = document.createElement('div');
  scene.id = 'kelpa-frame-scene';
  scene.style.cssText = 'position: fixed; inset: 0; z-index: 100000; background: var(--kelpa-surface);';
  const box = (left, css, className) => {
    const el = document.createElement('div');
    if (className) el.className = className;
    el.style.cssText = 'position: absolute; box-sizing: border-box; top: ${BOX.top}px; width: ${BOX.width}px; height: ${BOX.height}px; ' +
      'left: ' + left + 'px; background: var(--kelpa-island-bg); ' + css;
    scene.append(el);
  };
  box(${LEFT.reference}, 'border: 1px solid var(--kelpa-island-border); border-radius: var(--kelpa-radius-island); box-shadow: var(--kelpa-elevation-island);');
  box(${LEFT.island}, '', 'island');
  document.body.append(scene);
`;

/** Per colour channel, how far the island's pixels are from the reference's around the boxes. */
function compare(png) {
  const { width, rgba } = decodePng(png);
  const differences = [];
  for (let y = BOX.top - MARGIN; y < BOX.top + BOX.height + MARGIN; y += 1) {
    for (let x = -MARGIN; x < BOX.width + MARGIN; x += 1) {
      const a = (y * width + LEFT.reference + x) * 4;
      const b = (y * width + LEFT.island + x) * 4;
      differences.push(
        Math.max(...[0, 1, 2].map((k) => Math.abs(rgba[a + k] - rgba[b + k]))),
      );
    }
  }
  const mean = differences.reduce((sum, d) => sum + d, 0) / differences.length;
  differences.sort((p, q) => p - q);
  return {
    max: differences.at(-1),
    p99: differences[Math.floor(differences.length * 0.99)],
    mean,
  };
}

test("an island shows the theme’s elevation and border as CSS draws them, in both schemes", async () => {
  const app = await App.start({ env: SCREENSHOT_ENV });
  try {
    await app.waitForBoot();
    for (const scheme of ["light", "dark"]) {
      await setScheme(app.session, scheme);
      await app.session.execute(SCENE);
      await afterRender(app);
      const shot = Buffer.from(
        await app.session.cmd("GET", "/screenshot"),
        "base64",
      );
      const { max, p99, mean } = compare(shot);
      // Blurs and antialiased corners differ by a few levels between an image and the engine's own
      // drawing (here: up to 9, on average 0.1 in the light scheme); without the shadow the light
      // island differs by up to 16, on average 0.3, and without its border by 29.
      assert.ok(
        max <= 12 && mean <= 0.15,
        `${scheme}: the island differs from the reference by up to ${max}, on average ${mean.toFixed(3)} (99 % within ${p99})`,
      );
    }
  } finally {
    await app.stop();
  }
});
