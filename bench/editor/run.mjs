// Editor benchmark: the real program typing into a 100 KB and a 1 MB note, with its saves
// happening as a typist's would (every 2 s while the keys keep coming, and after the last one),
// beside a bare CodeMirror view over the same text in a plain WebKit view of its own
// (bench/editor/bare_editor_view.c, drawn the way the program draws on the same display), typed
// into by the same real X keys in the same run, at the end of the text and in its middle. Per key: the time from the key event to the end of the
// frame that paints it (p50 / p95); over the run: the longest gap between frames and the frames
// over 50 ms (each run's longest frame is reported); per key, the editor's own update of the typed
// character (its state, parse included, and its view), timed inside the page. The runs of the two
// editors alternate.
//
// Run through bench/editor.sh, which builds everything and provides the display.
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { App, makeHome } from "../../tests/desktop/lib/app.mjs";
import { select } from "../../tests/desktop/lib/sql.mjs";
import { waitUntil } from "../../tests/desktop/lib/wait.mjs";
import { arg, median, step } from "../lib/driver.mjs";
import {
  anchorDrawMode,
  drawModeLine,
  programDrawMode,
  writeLatestResults,
} from "../lib/draw_mode.mjs";

const seedScript = arg("--seed");
const bareScript = readFileSync(arg("--bare"), "utf8");
const bareView = arg("--bare-view");
// Where the caret stands when the keys come: the end of the text, and the start of its middle line.
const positions = arg("--at", "end,middle").split(",");
const CARET = `(doc, at) => (at === 'middle' ? doc.lineAt(Math.floor(doc.length / 2)).from : doc.length)`;
const runs = Number(arg("--runs", "3"));
// Program starts over the same vault: each start's first run is the first typing after a start.
const starts = Number(arg("--starts", "1"));
const keyCount = Number(arg("--keys", "60"));
const results = arg("--results", "");
// Realistic notes around the bench notes, for a large vault (0: the 1,002 notes alone).
const vault = Number(arg("--vault", "0"));
const NOTES = ["Bench 100 KB", "Bench 1 MB"];
// Steady keys, 100 ms apart: never the half second of quiet a save waits for, so the saves come
// every 2 s while typing, as for a steady typist, and once more after the last key.
const KEY_DELAY_MS = 100;
// Prints, for each frame over 80 ms, what the page did in the half second before it ended.
const TRACE = process.argv.includes("--trace");
const WORD = "steady ";
const typed = WORD.repeat(Math.ceil(keyCount / WORD.length)).slice(0, keyCount);

const xdotool = (...args) => execFileSync("xdotool", args.map(String));

// Starts the page's records: per key, the time from the key event to the end of the frame that
// shows it (a message posted from that frame's animation callback runs once it is painted), and
// the time the editor (its content element is the argument) takes to update for it; per frame,
// the gap since the one before.
const START = `
  const state = { keys: [], updates: [], gaps: [], running: true, events: [], long: [] };
  // With --trace: what the page did around its long frames (keys, editor updates, host requests and replies).
  const log = (text) => state.events.push([performance.now(), text]);
  const onRequest = (event) => {
    const detail = String(event.detail);
    log('request ' + detail.length + ' B ' + detail.slice(0, 120).replace(/\\s+/g, ' '));
  };
  const onReply = (event) => {
    const detail = String(event.detail);
    log('reply ' + detail.length + ' B ' + detail.slice(0, 60));
  };
  if (${TRACE}) {
    document.addEventListener('kelpa:ipc', onRequest, true);
    document.addEventListener('kelpa:ipc-reply', onReply, true);
  }
  const view = document.querySelector(arguments[0]).cmTile.root.view;
  const update = view.update;
  view.update = function (transactions) {
    const start = performance.now();
    try {
      return update.call(this, transactions);
    } finally {
      if (transactions.some((tr) => tr.docChanged)) state.updates.push(performance.now() - start);
      if (${TRACE}) log('update ' + (performance.now() - start).toFixed(1) + ' ms' + (transactions.some((tr) => tr.docChanged) ? '' : ' (no change)'));
    }
  };
  const onKey = () => {
    const start = performance.now();
    if (${TRACE}) log('key');
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => state.keys.push(performance.now() - start);
      channel.port2.postMessage(null);
    });
  };
  document.addEventListener('keydown', onKey, true);
  let last = performance.now();
  const tick = (now) => {
    state.gaps.push(now - last);
    if (now - last > 80) state.long.push([last, now]);
    last = now;
    if (state.running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  state.stop = () => {
    state.running = false;
    delete view.update;
    document.removeEventListener('keydown', onKey, true);
    document.removeEventListener('kelpa:ipc', onRequest, true);
    document.removeEventListener('kelpa:ipc-reply', onReply, true);
  };
  window.kelpaBenchRecord = state;
`;
const KEYS_SEEN = "return window.kelpaBenchRecord.keys.length >= arguments[0]";
const STOP = `
  const state = window.kelpaBenchRecord;
  state.stop();
  return { keys: state.keys, updates: state.updates, gaps: state.gaps, events: state.events, long: state.long };
`;
// Answers once 10 frames in a row came within 50 ms of each other (the page has settled), or after
// 20 s on a machine too busy for that.
const SETTLED = `
  const done = arguments[arguments.length - 1];
  const start = performance.now();
  let last = start;
  let calm = 0;
  const tick = (now) => {
    calm = now - last < 50 ? calm + 1 : 0;
    last = now;
    if (calm >= 10 || now - start > 20000) done(calm >= 10);
    else requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
`;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return (
    sorted[
      Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))
    ] ?? NaN
  );
}

function figures(record) {
  return {
    p50: percentile(record.keys, 50),
    p95: percentile(record.keys, 95),
    update50: percentile(record.updates, 50),
    update95: percentile(record.updates, 95),
    maxGap: Math.max(...record.gaps),
    over50: record.gaps.filter((gap) => gap > 50).length,
  };
}

async function typeAndRecord(app, content) {
  await app.session.executeAsync(SETTLED);
  await app.session.execute(START, content);
  xdotool("type", "--delay", KEY_DELAY_MS, typed);
  await app.session.waitFor(KEYS_SEEN, { args: [keyCount] });
}

/** Types into the note's editor in the program; the record ends once the last text is saved. */
async function typeInNote(app, { id, title }, at) {
  await app.session.execute(
    `document.querySelectorAll('[data-bench-target]').forEach((card) => card.removeAttribute('data-bench-target'));
     const card = [...document.querySelectorAll('[data-note-card]')].find((c) => c.textContent.includes(arguments[0]));
     card?.setAttribute('data-bench-target', '');
     return card !== undefined;`,
    title,
  );
  await app.session.clickOn("[data-bench-target]");
  const content = ".panelCell[data-panel-visible] .cm-content";
  await app.session.waitFor(
    `return document.querySelector(arguments[0])?.cmTile.root.view.state.doc.line(1).text === arguments[1]`,
    {
      args: [content, title],
    },
  );
  // The caret at the end of the text (as after Ctrl+End) or in its middle, in view (CodeMirror keeps
  // its view on the content element's tile).
  await app.session.execute(
    `const view = document.querySelector(arguments[0]).cmTile.root.view;
     view.focus();
     view.dispatch({ selection: { anchor: (${CARET})(view.state.doc, arguments[1]) }, scrollIntoView: true });`,
    content,
    at,
  );
  await app.session.waitFor(
    `return document.activeElement === document.querySelector(arguments[0])`,
    { args: [content] },
  );
  await typeAndRecord(app, content);
  // The frames are recorded until the editor's text, as it stands after the last key, is saved.
  const shown = await app.session.execute(
    `return document.querySelector(arguments[0]).cmTile.root.view.state.doc.length`,
    content,
  );
  // By the note's key: a look-up by title reads the whole table (and every note's text), which
  // would load the machine while the program's last save is measured.
  await waitUntil(async () => {
    const [{ length }] = await select(app, "SELECT length(body) AS length FROM entities WHERE id = ?", [id]);
    return length === shown;
  }, "the save of the typed text");
  const record = await app.session.execute(STOP);
  if (TRACE) traceLongFrames(title, at, record);
  return figures(record);
}

function traceLongFrames(title, at, record) {
  const keyTimes = record.events.filter(([, text]) => text === "key").map(([time]) => time);
  for (const [from, to] of record.long) {
    const keysBefore = keyTimes.filter((time) => time <= to).length;
    const lastKey = keyTimes.at(-1) ?? 0;
    console.log(
      `[trace] ${title} at the ${at}: frame of ${(to - from).toFixed(0)} ms, after key ${keysBefore} of ${keyTimes.length}` +
        (to > lastKey ? `, ${(to - lastKey).toFixed(0)} ms after the last key` : ""),
    );
    for (const [time, text] of record.events)
      if (time >= from - 500 && time <= to) console.log(`[trace]   ${(time - to).toFixed(1).padStart(8)} ${text}`);
  }
}

// The bare view's page: the bare editor over the text, the caret placed, the same records as in
// the program once its frames are calm; a console line when it is ready and one with the records.
const BARE_PAGE = `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Bare editor</title></head>
<body style="margin:0"><script src="/bareEditor.js"></script><script src="/text.js"></script><script src="/app.js"></script></body></html>`;
const bareApp = (at) => `
const content = '[data-bare-editor] .cm-content';
window.kelpaBareEditor(window.kelpaBareText);
const view = document.querySelector(content).cmTile.root.view;
view.focus();
view.dispatch({ selection: { anchor: (${CARET})(view.state.doc, ${JSON.stringify(at)}) }, scrollIntoView: true });
new Promise((resolve) => {
  (function () { ${SETTLED} }).call(null, resolve);
}).then(() => {
  (function () { ${START} }).call(null, content);
  console.info('[bare-editor] ready');
  const wait = () => {
    if (window.kelpaBenchRecord.keys.length < ${keyCount}) return requestAnimationFrame(wait);
    const record = (function () { ${STOP} })();
    console.info('[bare-editor] figures ' + JSON.stringify(record));
  };
  wait();
});
`;

/** Types into a bare CodeMirror view over the note's text, in a WebKit view of its own. */
async function typeInBareView(body, at) {
  const dir = mkdtempSync(path.join(os.tmpdir(), "kelpa-bench-bare-editor-"));
  writeFileSync(path.join(dir, "index.html"), BARE_PAGE);
  writeFileSync(path.join(dir, "bareEditor.js"), bareScript);
  writeFileSync(path.join(dir, "text.js"), `window.kelpaBareText = ${JSON.stringify(body)};\n`);
  writeFileSync(path.join(dir, "app.js"), bareApp(at));
  const child = spawn("stdbuf", ["-oL", "-eL", bareView, dir], {
    env: { ...process.env, NO_AT_BRIDGE: "1" },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let out = "";
  child.stdout.on("data", (d) => (out += d));
  child.stderr.on("data", (d) => (out += d));
  const exited = new Promise((resolve) => child.once("exit", resolve));
  const line = (pattern, what) =>
    waitUntil(() => {
      if (child.exitCode !== null) throw new Error(`the bare view ended before ${what}\n${out.slice(-2000)}`);
      return pattern.exec(out) ?? false;
    }, what);
  try {
    await line(/\[bare-editor\] ready/, "the bare view's ready line");
    const id = execFileSync("xdotool", ["search", "--sync", "--pid", String(child.pid), "--name", "^Bare editor$"], {
      encoding: "utf8",
    })
      .trim()
      .split("\n")
      .at(-1);
    xdotool("windowactivate", "--sync", id);
    xdotool("type", "--delay", KEY_DELAY_MS, typed);
    const [, json] = await line(/\[bare-editor\] figures (\{.*\})/, "the bare view's records");
    return { ...figures(JSON.parse(json)), drawMode: anchorDrawMode(out) };
  } finally {
    child.kill("SIGTERM");
    await exited;
    rmSync(dir, { recursive: true, force: true });
  }
}

const home = makeHome();
const rows = [];
try {
  console.log("seeding …");
  execFileSync(
    "node",
    [seedScript, "--data", home.data, "--vault", String(vault)],
    { stdio: "inherit" },
  );
  const loads = [];
  const drawModes = { program: [], anchor: [] };
  // Per note and caret, the runs of every start in turn.
  const byCase = new Map();
  for (let start = 1; start <= starts; start += 1) {
    const app = await App.start({ home });
    try {
      await app.waitForBoot();
      const window = app.xWindow("Kelpa");
      xdotool("windowsize", window.id, 1400, 900);
      await app.session.waitFor("return window.innerWidth >= 1300");
      for (const title of NOTES) {
        const [{ id, body }] = await select(app, "SELECT id, body FROM entities WHERE title = ?", [title]);
        for (const at of positions) {
          const key = `${title}|${at}`;
          if (!byCase.has(key)) byCase.set(key, { title, at, kelpa: [], bare: [] });
          const { kelpa, bare } = byCase.get(key);
          for (let i = 0; i < runs; i += 1) {
            loads.push(os.loadavg()[0]);
            // The keys go to the program's window again after the bare view's.
            xdotool("windowactivate", "--sync", window.id);
            kelpa.push(await step(`${title} at the ${at}: program`, typeInNote(app, { id, title }, at)));
            bare.push(await step(`${title} at the ${at}: bare view`, typeInBareView(body, at)));
            drawModes.anchor.push(bare.at(-1).drawMode);
            const [k, b] = [kelpa.at(-1), bare.at(-1)];
            console.log(
              `  ${title} at the ${at}, start ${start} run ${i + 1}: program p50 ${k.p50.toFixed(1)} p95 ${k.p95.toFixed(1)} update ${k.update50.toFixed(1)} / ${k.update95.toFixed(1)} longest frame ${k.maxGap.toFixed(0)} (${k.over50} over 50 ms); ` +
                `bare p50 ${b.p50.toFixed(1)} p95 ${b.p95.toFixed(1)} update ${b.update50.toFixed(1)} / ${b.update95.toFixed(1)} longest frame ${b.maxGap.toFixed(0)} (${b.over50} over 50 ms); load ${os.loadavg()[0].toFixed(1)}`,
            );
          }
        }
      }
      drawModes.program.push(programDrawMode(app.stdout + app.stderr));
    } finally {
      await app.stop();
    }
  }
  const medians = (list) =>
    Object.fromEntries(
      ["p50", "p95", "update50", "update95", "maxGap", "over50"].map(
        (key) => [key, median(list.map((r) => r[key]))],
      ),
    );
  for (const { title, at, kelpa, bare } of byCase.values()) {
    rows.push({
      title,
      at,
      kelpa: medians(kelpa),
      bare: medians(bare),
      kelpaLongest: kelpa.map((r) => r.maxGap),
      bareLongest: bare.map((r) => r.maxGap),
    });
  }
  const f = (n, d = 1) => n.toFixed(d);
  const table = [
    `Load average (1 min) during the run: ${f(Math.min(...loads))} to ${f(Math.max(...loads))}.`,
    drawModeLine(drawModes.program, drawModes.anchor, "the bare view"),
    `Vault: ${vault > 0 ? `${vault} realistic notes and ` : ""}the 1,002 bench notes; ${keyCount} keys ${KEY_DELAY_MS} ms apart per run, ${starts} start(s) × ${runs} runs per note and caret; medians of the runs, and every run's longest frame.`,
    "The bare anchor: a CodeMirror view without extensions over the same text in a plain WebKit view of its own (bench/editor/bare_editor_view.c), drawn the way the program draws.",
    "",
    "| Note | Caret | Program key → frame p50 / p95 (ms) | Bare key → frame p50 / p95 (ms) | p95 ratio | Program / bare update per key p50 / p95 (ms) | Program longest frame, each run (ms) | Program frames > 50 ms | Bare longest frame, each run (ms) | Bare frames > 50 ms |",
    "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|",
    ...rows.map(
      (r) =>
        `| ${r.title} | ${r.at} | ${f(r.kelpa.p50)} / ${f(r.kelpa.p95)} | ${f(r.bare.p50)} / ${f(r.bare.p95)} | ${f(r.kelpa.p95 / r.bare.p95, 2)} | ${f(r.kelpa.update50)} / ${f(r.kelpa.update95)}; ${f(r.bare.update50)} / ${f(r.bare.update95)} | ${r.kelpaLongest.map((g) => f(g, 0)).join(", ")} | ${f(r.kelpa.over50, 0)} | ${r.bareLongest.map((g) => f(g, 0)).join(", ")} | ${f(r.bare.over50, 0)} |`,
    ),
  ].join("\n");
  console.log(`\n${table}`);
  if (results) writeLatestResults(results, "Editor benchmark", table);
} finally {
  rmSync(home.root, {
    recursive: true,
    force: true,
    maxRetries: 20,
    retryDelay: 100,
  });
}
