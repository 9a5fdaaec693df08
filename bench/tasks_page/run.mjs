// The Tasks page of the real program with 5,000 and 50,000 tasks: switching to it until its first
// rows show, typing a rare and a two-letter search term until the list shows only matches,
// scrolling its virtual list from top to bottom (frames over 50 ms), and the number of DOM nodes,
// each printed beside a bare figure measured in the same run and page: switching to the empty
// trash, a "SELECT 1" round trip through the host, and frames of the page standing still.
//
// Run through bench/tasks_page.sh, which builds everything and provides the display.
import { execFileSync } from "node:child_process";
import { rmSync, writeFileSync } from "node:fs";
import { App, makeHome } from "../../tests/desktop/lib/app.mjs";
import { arg, median, step } from "../lib/driver.mjs";
import { SQL_ROUND_TRIP } from "../lib/page.mjs";
import { OPEN_TASKS_PAGE, SCROLL_TASKS, TYPE_TASK_SEARCH } from "./page.mjs";

const seedScript = arg("--seed");
const sizes = arg("--tasks", "5000,50000").split(",").map(Number);
const runs = Number(arg("--runs", "3"));
const results = arg("--results", "");
const RARE = "xylophonist";
const TWO_LETTERS = "ёж";

const fmt = (n, d = 0) => (n < 0 ? "timed out" : n.toFixed(d));

async function once(home) {
  const app = await App.start({ home });
  try {
    await app.session.timeouts({ script: 180000, pageLoad: 20000 });
    await app.waitForBoot();
    await new Promise((r) => setTimeout(r, 1500));
    const floor = await step(
      "SELECT 1",
      app.session.executeAsync(SQL_ROUND_TRIP),
    );
    const open = await step("open", app.session.executeAsync(OPEN_TASKS_PAGE));
    const rare = await step(
      "rare term",
      app.session.executeAsync(TYPE_TASK_SEARCH, RARE),
    );
    const two = await step(
      "two letters",
      app.session.executeAsync(TYPE_TASK_SEARCH, TWO_LETTERS),
    );
    const scroll = await step("scroll", app.session.executeAsync(SCROLL_TASKS));
    if (scroll.error) throw new Error(scroll.error);
    return { floor, open, rare, two, scroll };
  } finally {
    await app.stop();
  }
}

const rows = [];
for (const size of sizes) {
  const home = makeHome();
  try {
    console.log(`== ${size} tasks: seeding …`);
    execFileSync(
      "node",
      [seedScript, "--data", home.data, "--tasks", String(size)],
      { stdio: "inherit" },
    );
    await once(home); // warm-up: caches of the web engine and the system settle
    const all = [];
    for (let i = 0; i < runs; i += 1) {
      const r = await once(home);
      all.push(r);
      console.log(
        `  run ${i + 1}: first rows ${fmt(r.open.rowsMs)} ms (trash ${fmt(r.open.trashMs)}), rare ${fmt(r.rare.firstMs)} ms (${r.rare.rows} rows), ` +
          `"${TWO_LETTERS}" ${fmt(r.two.firstMs)} ms, scroll >50 ms: ${r.scroll.scroll.over50} (max ${fmt(r.scroll.scroll.max)}), ` +
          `still >50 ms: ${r.scroll.still.over50}, DOM ${r.scroll.domAtBottom}, SELECT 1 ${fmt(r.floor.ms, 1)} ms`,
      );
    }
    const m = (pick) => median(all.map(pick));
    rows.push({
      size,
      first: m((r) => r.open.rowsMs),
      trash: m((r) => r.open.trashMs),
      rare: m((r) => r.rare.firstMs),
      two: m((r) => r.two.firstMs),
      floor: m((r) => r.floor.ms),
      over50: m((r) => r.scroll.scroll.over50),
      maxFrame: m((r) => r.scroll.scroll.max),
      meanFrame: m((r) => r.scroll.scroll.mean),
      stillOver50: m((r) => r.scroll.still.over50),
      stillMax: m((r) => r.scroll.still.max),
      dom: m((r) => r.scroll.domAtBottom),
      domTop: m((r) => r.open.dom),
      bottom: all.every((r) => r.scroll.reachedBottom),
    });
  } finally {
    rmSync(home.root, {
      recursive: true,
      force: true,
      maxRetries: 20,
      retryDelay: 100,
    });
  }
}

const table = [
  `| Tasks | Switch to tasks, first rows (ms) | Bare: switch to empty trash (ms) | Rare term "${RARE}", result after last key (ms) | Two letters "${TWO_LETTERS}" (ms) | Bare: SELECT 1 round trip (ms) | Scroll top to bottom: frames > 50 ms / 300 | Max frame (ms) | Mean frame (ms) | Bare: still frames > 50 ms / 300 (max ms) | DOM nodes after scrolling (at first rows) |`,
  "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
  ...rows.map(
    (r) =>
      `| ${r.size} | ${fmt(r.first)} | ${fmt(r.trash)} | ${fmt(r.rare)} | ${fmt(r.two)} | ${fmt(r.floor, 1)} | ${fmt(r.over50)}${r.bottom ? "" : " (bottom not reached)"} | ${fmt(r.maxFrame)} | ${fmt(r.meanFrame, 1)} | ${fmt(r.stillOver50)} (${fmt(r.stillMax)}) | ${fmt(r.dom)} (${fmt(r.domTop)}) |`,
  ),
].join("\n");
console.log(`\n${table}`);
if (results) {
  writeFileSync(
    results,
    `# Tasks page benchmark\n\nMeasured ${new Date().toISOString().slice(0, 10)} under Xvfb, median of ${runs} runs after one warm-up run each, on the real program driven through WebDriver. \`bench/tasks_page.sh\` reruns it.\n\n${table}\n`,
  );
}
