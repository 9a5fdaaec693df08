// The drawings of the real program with 1,000 drawings: switching to the drawings place until the
// first card and the first thumbnails show, scrolling its gallery (frames over 50 ms), opening a
// drawing with 200 annotations and entering edit mode, and dragging one of its shapes (update time
// per frame). Each is printed beside a bare figure measured in the same run and page: switching to
// the empty trash, a bare virtual list of the gallery's height scrolled interleaved with it, opening
// a drawing with 3 annotations, and frames of the page standing still.
//
// Run through bench/drawings.sh, which builds everything and provides the display. With
// KELPA_BENCH_PART=gallery in the environment only the gallery is measured (switch and scroll).
import { execFileSync } from "node:child_process";
import { rmSync, writeFileSync } from "node:fs";
import { App, makeHome } from "../../tests/desktop/lib/app.mjs";
import { arg, scrollBesideBare } from "../lib/driver.mjs";
import {
  FINISH_DRAG,
  OPEN_INTO_EDIT,
  PREPARE_DRAG,
  SCROLL_GALLERY,
  SWITCH_TO_GALLERY,
} from "./page.mjs";

const seedScript = arg("--seed");
const drawings = Number(arg("--drawings", "1000"));
const runs = Number(arg("--runs", "3"));
const warmups = Number(arg("--warmups", "1"));
const results = arg("--results", "");
// "--only drag" skips scrolling the gallery and measures the drawing's part alone;
// KELPA_BENCH_PART=gallery measures the gallery's part alone.
const only = arg("--only", "");
const galleryOnly = process.env.KELPA_BENCH_PART === "gallery";

const median = (values) => {
  const sorted = values
    .filter((v) => typeof v === "number" && v >= 0)
    .sort((a, b) => a - b);
  if (sorted.length === 0) return -1;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const fmt = (n, d = 0) => (n < 0 || n === undefined ? "n/a" : n.toFixed(d));

async function step(name, promise) {
  const value = await promise;
  if (value && value.error) throw new Error(`${name}: ${value.error}`);
  return value;
}

async function once(home) {
  const app = await App.start({ home });
  try {
    // The scroll's 900 frames take minutes on a loaded machine.
    await app.session.timeouts({ script: 900000, pageLoad: 20000 });
    await app.waitForBoot();
    await new Promise((r) => setTimeout(r, 1500));
    const gallery = only !== "drag";
    const sw = await step(
      "switch",
      app.session.executeAsync(SWITCH_TO_GALLERY),
    );
    const scroll = gallery
      ? await step("scroll", scrollBesideBare(app.session, SCROLL_GALLERY))
      : { scroll: {}, still: {}, bare: {} };
    if (galleryOnly) return { sw, scroll };
    const light = await step(
      "open light",
      app.session.executeAsync(OPEN_INTO_EDIT, "bench-light", 3),
    );
    const heavy = await step(
      "open heavy",
      app.session.executeAsync(OPEN_INTO_EDIT, "bench-heavy", 200),
    );
    const press = await step(
      "prepare the drag",
      app.session.executeAsync(PREPARE_DRAG, heavy.id),
    );
    // A real pointer: 120 moves, 1 px left and every other one 1 px down, each 16 ms long.
    const moves = Array.from({ length: 120 }, (_, i) => ({
      type: "pointerMove",
      duration: 16,
      origin: "viewport",
      x: press.x - (i + 1),
      y: press.y + Math.floor((i + 1) / 2),
    }));
    await app.session.cmd("POST", "/actions", {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions: [
            {
              type: "pointerMove",
              duration: 0,
              origin: "viewport",
              x: press.x,
              y: press.y,
            },
            { type: "pointerDown", button: 0 },
            ...moves,
            { type: "pointerUp", button: 0 },
          ],
        },
      ],
    });
    const drag = await step("drag", app.session.executeAsync(FINISH_DRAG));
    return { sw, scroll, light, heavy, drag };
  } finally {
    await app.stop();
  }
}

const home = makeHome();
let row;
try {
  console.log(`== ${drawings} drawings: seeding …`);
  execFileSync(
    "node",
    [seedScript, "--data", home.data, "--drawings", String(drawings)],
    { stdio: "inherit" },
  );
  for (let i = 0; i < warmups; i += 1) await once(home);
  const all = [];
  for (let i = 0; i < runs; i += 1) {
    const r = await once(home);
    all.push(r);
    console.log(
      `  run ${i + 1}: first card ${fmt(r.sw.cardMs)} ms, first thumbnail ${fmt(r.sw.thumbMs)} ms, screen of thumbnails ${fmt(r.sw.screenMs)} ms (${r.sw.cards} cards, ${r.sw.missing} missing; trash ${fmt(r.sw.trashMs)} ms), ` +
        `scroll >50 ms: ${r.scroll.scroll.over50} (longest ${fmt(r.scroll.scroll.max)}), still >50 ms: ${r.scroll.still.over50}, bare list >50 ms: ${r.scroll.bare.over50} (longest ${fmt(r.scroll.bare.max)}), p95 ${fmt(r.scroll.scroll.p95)} / bare ${fmt(r.scroll.bare.p95)} ms, DOM ${r.scroll.domAtBottom}, mounted ${r.scroll.mounted?.elements} elements (${r.scroll.mounted?.cells} cards), ` +
        (galleryOnly
          ? ""
          : `open 200: ${fmt(r.heavy.viewMs)} + edit ${fmt(r.heavy.editMs)} ms (open 3: ${fmt(r.light.viewMs)} + ${fmt(r.light.editMs)} ms), ` +
            `drag update p95 ${fmt(r.drag.update.p95, 1)} ms, frame p95 ${fmt(r.drag.frames.p95, 1)} ms (still p95 ${fmt(r.drag.still.p95, 1)} ms, moving box p95 ${fmt(r.drag.moving.p95, 1)} ms), moved ${r.drag.moved} (${r.drag.moves} moves)`),
    );
  }
  const m = (pick) => median(all.map(pick));
  row = {
    trash: m((r) => r.sw.trashMs),
    card: m((r) => r.sw.cardMs),
    thumb: m((r) => r.sw.thumbMs),
    screen: m((r) => r.sw.screenMs),
    over50: m((r) => r.scroll.scroll.over50),
    maxFrame: m((r) => r.scroll.scroll.max),
    stillOver50: m((r) => r.scroll.still.over50),
    scrollP95: m((r) => r.scroll.scroll.p95),
    bareOver50: m((r) => r.scroll.bare.over50),
    bareMax: m((r) => r.scroll.bare.max),
    bareP95: m((r) => r.scroll.bare.p95),
    dom: m((r) => r.scroll.domAtBottom),
    domTop: m((r) => r.scroll.domAtTop),
    mountedElements: m((r) => r.scroll.mounted?.elements),
    mountedCards: m((r) => r.scroll.mounted?.cells),
    ratio: m((r) => r.scroll.scroll.p95 / Math.max(1, r.scroll.bare.p95)),
    heavyView: m((r) => r.heavy?.viewMs),
    heavyEdit: m((r) => r.heavy?.editMs),
    lightView: m((r) => r.light?.viewMs),
    lightEdit: m((r) => r.light?.editMs),
    updateP95: m((r) => r.drag?.update.p95),
    updateMax: m((r) => r.drag?.update.max),
    frameP95: m((r) => r.drag?.frames.p95),
    stillP95: m((r) => r.drag?.still.p95),
    movingP95: m((r) => r.drag?.moving.p95),
    moved: all.every((r) => r.drag?.moved),
  };
} finally {
  rmSync(home.root, {
    recursive: true,
    force: true,
    maxRetries: 20,
    retryDelay: 100,
  });
}

const gallery = [
  "| Drawings | Bare: switch to the empty trash (ms) | First card (ms) | First thumbnail (ms) | First screen of thumbnails (ms) | Scroll top to bottom: frames > 50 ms / 300 (longest ms) | Bare virtual list, same steps, interleaved: frames > 50 ms / 300 (longest ms) | Scroll frame p95, gallery / bare list (ms) | p95 gallery / bare | Bare: still frames > 50 ms / 300 | DOM nodes after scrolling (at top) | Elements mounted while scrolling (cards) |",
  "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
  `| ${drawings} | ${fmt(row.trash)} | ${fmt(row.card)} | ${fmt(row.thumb)} | ${fmt(row.screen)} | ${fmt(row.over50)} (${fmt(row.maxFrame)}) | ${fmt(row.bareOver50)} (${fmt(row.bareMax)}) | ${fmt(row.scrollP95)} / ${fmt(row.bareP95)} | ${fmt(row.ratio, 2)} | ${fmt(row.stillOver50)} | ${fmt(row.dom)} (${fmt(row.domTop)}) | ${fmt(row.mountedElements)} (${fmt(row.mountedCards)}) |`,
].join("\n");
const editor = [
  "| Bare: open 3 annotations, shown + edit mode (ms) | Open 200 annotations, shown (ms) | Then edit mode (ms) | Drag: update per frame p95 / max (ms) | Drag: frame interval p95 (ms) | Bare: still frame interval p95 (ms) | Bare: moving box frame interval p95 (ms) | Shape moved |",
  "|---:|---:|---:|---:|---:|---:|---:|:---:|",
  `| ${fmt(row.lightView)} + ${fmt(row.lightEdit)} | ${fmt(row.heavyView)} | ${fmt(row.heavyEdit)} | ${fmt(row.updateP95, 1)} / ${fmt(row.updateMax, 1)} | ${fmt(row.frameP95, 1)} | ${fmt(row.stillP95, 1)} | ${fmt(row.movingP95, 1)} | ${row.moved ? "yes" : "no"} |`,
].join("\n");
console.log(`\n${gallery}\n\n${editor}`);
if (results && only === "" && !galleryOnly) {
  writeFileSync(
    results,
    `# Drawings benchmark\n\nMeasured ${new Date().toISOString().slice(0, 10)} under Xvfb, median of ${runs} runs after ${warmups} warm-up run(s), on the real program driven through WebDriver. \`bench/drawings.sh\` reruns it.\n\n${gallery}\n\n${editor}\n`,
  );
}
