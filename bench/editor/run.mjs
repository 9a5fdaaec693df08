// Editor benchmark: the real program typing into a 100 KB and a 1 MB note, with its saves
// happening as a typist's would (every 2 s while the keys keep coming, and after the last one),
// beside a bare CodeMirror view over the same text in the same page of the same engine, typed into
// by the same real X keys in the same run. Per key: the time from the key event to the end of the
// frame that paints it (p50 / p95); over the run: the longest gap between frames and the frames
// over 50 ms; per key, the editor's own update of the typed character (its state, parse included,
// and its view), timed inside the page. The runs of the two editors alternate.
//
// Run through bench/editor.sh, which builds everything and provides the display.
import { execFileSync } from "node:child_process";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import { App, makeHome } from "../../tests/desktop/lib/app.mjs";
import { select } from "../../tests/desktop/lib/sql.mjs";
import { waitUntil } from "../../tests/desktop/lib/wait.mjs";
import { arg, median, step } from "../lib/driver.mjs";

const seedScript = arg("--seed");
const bareScript = readFileSync(arg("--bare"), "utf8");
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
const WORD = "steady ";
const typed = WORD.repeat(Math.ceil(keyCount / WORD.length)).slice(0, keyCount);

const xdotool = (...args) => execFileSync("xdotool", args.map(String));

// Starts the page's records: per key, the time from the key event to the end of the frame that
// shows it (a message posted from that frame's animation callback runs once it is painted), and
// the time the editor (its content element is the argument) takes to update for it; per frame,
// the gap since the one before.
const START = `
  const state = { keys: [], updates: [], gaps: [], running: true };
  const view = document.querySelector(arguments[0]).cmTile.root.view;
  const update = view.update;
  view.update = function (transactions) {
    const start = performance.now();
    try {
      return update.call(this, transactions);
    } finally {
      if (transactions.some((tr) => tr.docChanged)) state.updates.push(performance.now() - start);
    }
  };
  const onKey = () => {
    const start = performance.now();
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
    last = now;
    if (state.running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  state.stop = () => {
    state.running = false;
    delete view.update;
    document.removeEventListener('keydown', onKey, true);
  };
  window.kelpaBenchRecord = state;
`;
const KEYS_SEEN = "return window.kelpaBenchRecord.keys.length >= arguments[0]";
const STOP = `
  const state = window.kelpaBenchRecord;
  state.stop();
  return { keys: state.keys, updates: state.updates, gaps: state.gaps };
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
async function typeInNote(app, title) {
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
  // The caret at the end of the text, in view, as after Ctrl+End (CodeMirror keeps its view on the
  // content element's tile).
  await app.session.execute(
    `const view = document.querySelector(arguments[0]).cmTile.root.view;
     view.focus();
     view.dispatch({ selection: { anchor: view.state.doc.length }, scrollIntoView: true });`,
    content,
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
  await waitUntil(async () => {
    const [{ length }] = await select(
      app,
      "SELECT length(body) AS length FROM entities WHERE title = ?",
      [title],
    );
    return length === shown;
  }, "the save of the typed text");
  return figures(await app.session.execute(STOP));
}

/** Types into a bare CodeMirror view over the note's text, in the same page. */
async function typeInBare(app, title) {
  const [{ body }] = await select(
    app,
    "SELECT body FROM entities WHERE title = ?",
    [title],
  );
  await app.session.execute(
    `${bareScript}\nwindow.kelpaBareClose = window.kelpaBareEditor(arguments[0]);`,
    body,
  );
  await app.session.waitFor(
    "return document.activeElement?.closest('[data-bare-editor]') !== null",
  );
  try {
    await typeAndRecord(app, "[data-bare-editor] .cm-content");
    return figures(await app.session.execute(STOP));
  } finally {
    await app.session.execute("window.kelpaBareClose();");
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
  const byNote = new Map(
    NOTES.map((title) => [title, { kelpa: [], bare: [] }]),
  );
  for (let start = 1; start <= starts; start += 1) {
    const app = await App.start({ home });
    try {
      await app.waitForBoot();
      const window = app.xWindow("Kelpa");
      xdotool("windowsize", window.id, 1400, 900);
      await app.session.waitFor("return window.innerWidth >= 1300");
      for (const title of NOTES) {
        const { kelpa, bare } = byNote.get(title);
        for (let i = 0; i < runs; i += 1) {
          loads.push(os.loadavg()[0]);
          kelpa.push(await step(`${title}: program`, typeInNote(app, title)));
          bare.push(await step(`${title}: bare`, typeInBare(app, title)));
          const [k, b] = [kelpa.at(-1), bare.at(-1)];
          console.log(
            `  ${title} start ${start} run ${i + 1}: program p50 ${k.p50.toFixed(1)} p95 ${k.p95.toFixed(1)} update ${k.update50.toFixed(1)} / ${k.update95.toFixed(1)} longest frame ${k.maxGap.toFixed(0)} (${k.over50} over 50 ms); ` +
              `bare p50 ${b.p50.toFixed(1)} p95 ${b.p95.toFixed(1)} update ${b.update50.toFixed(1)} / ${b.update95.toFixed(1)} longest frame ${b.maxGap.toFixed(0)} (${b.over50} over 50 ms); load ${os.loadavg()[0].toFixed(1)}`,
          );
        }
      }
    } finally {
      await app.stop();
    }
  }
  for (const [title, { kelpa, bare }] of byNote) {
    const medians = (list) =>
      Object.fromEntries(
        ["p50", "p95", "update50", "update95", "maxGap", "over50"].map(
          (key) => [key, median(list.map((r) => r[key]))],
        ),
      );
    const worst = (list) => Math.max(...list.map((r) => r.maxGap));
    rows.push({
      title,
      kelpa: medians(kelpa),
      bare: medians(bare),
      kelpaWorst: worst(kelpa),
      bareWorst: worst(bare),
    });
  }
  const f = (n, d = 1) => n.toFixed(d);
  const table = [
    `Vault: ${vault > 0 ? `${vault} realistic notes and ` : ""}the 1,002 bench notes. Load average during the run: ${f(Math.min(...loads))} to ${f(Math.max(...loads))}.`,
    "",
    `Medians of ${starts} start(s) × ${runs} run(s); the worst run's longest frame beside them.`,
    "",
    "| Note | Program key → frame p50 / p95 (ms) | Bare key → frame p50 / p95 (ms) | p95 ratio | Program / bare update per key p50 / p95 (ms) | Program longest frame (ms), frames > 50 ms | Bare longest frame (ms), frames > 50 ms | Worst run's longest frame, program / bare (ms) |",
    "|---|---:|---:|---:|---:|---:|---:|---:|",
    ...rows.map(
      (r) =>
        `| ${r.title} | ${f(r.kelpa.p50)} / ${f(r.kelpa.p95)} | ${f(r.bare.p50)} / ${f(r.bare.p95)} | ${f(r.kelpa.p95 / r.bare.p95, 2)} | ${f(r.kelpa.update50)} / ${f(r.kelpa.update95)}; ${f(r.bare.update50)} / ${f(r.bare.update95)} | ${f(r.kelpa.maxGap, 0)}, ${f(r.kelpa.over50, 0)} | ${f(r.bare.maxGap, 0)}, ${f(r.bare.over50, 0)} | ${f(r.kelpaWorst, 0)} / ${f(r.bareWorst, 0)} |`,
    ),
  ].join("\n");
  console.log(`\n${table}`);
  if (results) writeFileSync(results, `${table}\n`);
} finally {
  rmSync(home.root, {
    recursive: true,
    force: true,
    maxRetries: 20,
    retryDelay: 100,
  });
}
