// The hidden click probe of the main window, in the real program: Ctrl+Alt+Shift+P switches it,
// a real click is recorded in order, older probe files are rotated, and the switch survives a
// restart with a new recording.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import {
  mkdirSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import path from "node:path";
import { App, makeHome } from "./lib/app.mjs";
import { sleep, waitUntil } from "./lib/wait.mjs";
import { searchWindows } from "./lib/xsearch.mjs";

function mainWindow() {
  return searchWindows(["--onlyvisible", "--name", "^Kelpa$"]).at(-1);
}

const probeState = (app) =>
  app.session.execute(
    "const p = window.__clickProbe; return p ? { enabled: p.enabled(), path: p.path() } : null",
  );

const probeFiles = (folder) =>
  readdirSync(folder)
    .filter((name) => /^probe-.*\.log$/.test(name))
    .sort();

// Clicks the centre of the first element matching `selector` with the real mouse, and waits until
// the probe has written the click's "after" record; answers the point clicked.
async function probeClick(app, selector) {
  const box = await app.session.pointAt(selector);
  execFileSync("xdotool", ["mousemove", "--window", mainWindow(), String(box.x), String(box.y), "click", "1"]);
  await waitUntil(
    () => app.session.execute("return window.__clickProbe.lines().some((l) => JSON.parse(l).e === 'after')"),
    "the after record",
  );
  return box;
}

function records(file) {
  const text = readFileSync(file, "utf8");
  assert.ok(text.endsWith("\n"), "every record ends with a line break");
  return text
    .slice(0, -1)
    .split("\n")
    .map((line) => JSON.parse(line));
}

// Presses the shortcut and waits for the switch; switching on is done once the new file's path is known.
async function pressShortcut(app) {
  const before = await probeState(app);
  execFileSync("xdotool", [
    "windowactivate",
    "--sync",
    mainWindow(),
    "key",
    "--clearmodifiers",
    "ctrl+alt+shift+p",
  ]);
  return waitUntil(async () => {
    const state = await probeState(app);
    const switched =
      state.enabled !== before.enabled &&
      (!state.enabled || (state.path !== null && state.path !== before.path));
    return switched && state;
  }, "the probe to switch");
}

test("Ctrl+Alt+Shift+P records a click in order into a rotated probe file, and the switch survives a restart", async () => {
  const home = makeHome();
  const folder = path.join(home.appData, "crash-logs");
  mkdirSync(folder, { recursive: true });
  const seeded = [1, 2, 3, 4, 5, 6, 7].map(
    (day) => `probe-2020-01-0${day}T00-00-00-000Z.log`,
  );
  for (const name of seeded) writeFileSync(path.join(folder, name), "{}\n");
  writeFileSync(
    path.join(folder, "crash-2020-01-01T00-00-00-000Z.log"),
    "crash",
  );
  try {
    let firstPath;
    {
      const app = await App.start({ home });
      try {
        await app.waitForBoot();
        assert.deepEqual(await probeState(app), { enabled: false, path: null });

        const on = await pressShortcut(app);
        assert.equal(path.dirname(on.path), folder);
        assert.match(
          path.basename(on.path),
          /^probe-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z\.log$/,
        );
        firstPath = on.path;
        assert.match(
          await app.session.execute("return document.body.innerText"),
          /Щуп кликов ВКЛЮЧЁН\./,
        );
        const older = probeFiles(folder).filter(
          (name) => name !== path.basename(on.path),
        );
        assert.deepEqual(older, seeded.slice(2), "the two oldest went");
        assert.ok(
          readdirSync(folder).includes("crash-2020-01-01T00-00-00-000Z.log"),
        );
        await waitUntil(
          () => probeFiles(folder).length === 6,
          "the first write",
        );
        assert.deepEqual(probeFiles(folder), [
          ...seeded.slice(2),
          path.basename(on.path),
        ]);

        // The drawing toolbar appears only with a drawing open; a sidebar button takes its place.
        const box = await probeClick(app, "[data-testid=sidebar] button");
        await app.session.executeAsync(
          "const done = arguments[0]; window.__clickProbe.flush().then(() => done(true));",
        );

        const written = records(on.path);
        assert.equal(written[0].e, "session-start");
        assert.equal(typeof written[0].ua, "string");
        const pointer = written.filter((r) =>
          [
            "pointerdown",
            "mousedown",
            "pointerup",
            "mouseup",
            "click",
            "after",
          ].includes(r.e),
        );
        assert.deepEqual(
          pointer.map((r) => r.e),
          [
            "pointerdown",
            "mousedown",
            "pointerup",
            "mouseup",
            "click",
            "after",
          ],
        );
        const [down, , , , click, after] = pointer;
        assert.ok(
          Math.abs(down.x - box.x) <= 1 && Math.abs(down.y - box.y) <= 1,
          "the position of the click",
        );
        assert.equal(click.downTargetId, down.target.id);
        assert.equal(down.target.btn.hasOnClick, true);
        assert.match(
          down.snapBefore.ui,
          /^tool=-?\d+ swatch=-?\d+ size=-?\d+ pressed=\S+ edit=\S+ rows=\d+ islands=\d+$/,
        );
        assert.ok(
          down.snapBefore.react.length > 0,
          "the component state around the button",
        );
        assert.equal(typeof after.uiChanged, "boolean");
        assert.equal(typeof after.reactChanged, "boolean");
        assert.ok(written.indexOf(click) < written.indexOf(after));
      } finally {
        await app.stop();
      }
    }

    // The switch is still on: the next start begins a new recording at once, with its own file.
    {
      const app = await App.start({ home });
      try {
        await app.waitForBoot();
        const state = await waitUntil(async () => {
          const s = await probeState(app);
          return s?.enabled && s.path !== null && s;
        }, "the recording to start again");
        assert.notEqual(state.path, firstPath);
        await waitUntil(
          () => probeFiles(folder).includes(path.basename(state.path)),
          "the new file",
        );
        assert.deepEqual(probeFiles(folder), [
          ...seeded.slice(3),
          path.basename(firstPath),
          path.basename(state.path),
        ]);

        const off = await pressShortcut(app);
        assert.equal(off.enabled, false);
        assert.equal(
          off.path,
          state.path,
          "the path stays after switching off",
        );
        // The switch goes off at once; its last record reaches the file with the write after it.
        const written = await waitUntil(() => {
          // A record being appended is read once it is whole.
          if (!readFileSync(state.path, "utf8").endsWith("\n")) return false;
          const lines = records(state.path);
          return lines.at(-1)?.e === "session-stop" && lines;
        }, "the session-stop record");
        assert.equal(written[0].e, "session-start");
        assert.equal(
          await app.session.execute(
            "return localStorage.getItem('kelpa:click-probe')",
          ),
          null,
        );
      } finally {
        await app.stop();
      }
    }
  } finally {
    try {
      rmSync(home.root, {
        recursive: true,
        force: true,
        maxRetries: 20,
        retryDelay: 100,
      });
    } catch (e) {
      console.error(`could not remove ${home.root}: ${e.message}`);
    }
  }
});

// The probe over the drawing panel's own toolbar: a click on the rectangle tool is told as the
// third tool of the panel's strip, and the snapshots read the panel's strip and tools.
test("the probe reads the drawing panel's toolbar: its strip, its tools and which one is active", async () => {
  const app = await App.start();
  try {
    await app.waitForBoot();
    await app.session.clickOn("[data-nav-item=drawings]");
    await app.session.waitFor(
      "return document.querySelector('[data-testid=new-drawing]') !== null",
    );
    await app.session.click(
      await app.session.find("[data-testid=new-drawing]"),
    );
    const tool = '[data-drawing-panel][data-drawing-mode=edit] [data-drawing-tool="rect"] button';
    await app.session.waitFor(
      "return document.querySelector(arguments[0]) !== null",
      { args: [tool] },
    );
    await app.session.executeAsync(
      "const done = arguments[0]; Promise.resolve(window.__clickProbe.toggle(true)).then(() => done(true));",
    );
    await probeClick(app, tool);
    const lines = (
      await app.session.execute("return window.__clickProbe.lines()")
    ).map((line) => JSON.parse(line));
    const down = lines.find((r) => r.e === "pointerdown");
    const after = lines.find((r) => r.e === "after");
    assert.equal(down.target.seg, "tool#2", "the rectangle is the third tool");
    assert.match(
      down.snapBefore.ui,
      /^tool=0 swatch=\d+ size=\d+ pressed=\S+ edit=\S+ rows=\d+ islands=1$/,
      "select is the active tool before the click",
    );
    assert.match(
      after.snapAfter.ui,
      /^tool=2 swatch=\d+ size=\d+ pressed=\S+ edit=\S+ rows=\d+ islands=1$/,
      "the rectangle is the active tool after it",
    );
    assert.equal(after.uiChanged, true);
    await app.session.executeAsync(
      "const done = arguments[0]; Promise.resolve(window.__clickProbe.toggle(false)).then(() => done(true));",
    );
  } finally {
    await app.stop();
    app.cleanup();
  }
});
