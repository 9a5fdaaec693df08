// The notes place of the real program with 10,000 and 100,000 notes: switching to it until its
// first cards show, typing a rare and a two-letter search term with real keys (xdotool) until the page is calm,
// scrolling its virtual grid from top to bottom (frames over 50 ms), the number of DOM nodes, and
// the filter chips (the panel's chip counts, a tag chip and a colour chip applied until the list
// shows), each printed beside a bare figure measured in the same run and page: switching to the
// empty trash, a "SELECT 1" round trip through the host, frames of the page standing still, and
// the filter panel showing without its counts. The scroll runs beside a bare virtual list of the
// same height, interleaved in the same run: frames over 50 ms, p95 frame time and the longest gap.
//
// Run through bench/notes_place.sh, which builds everything and provides the display. With
// KELPA_BENCH_PART=scroll in the environment only the scroll is measured, with
// KELPA_BENCH_PART=search only the searches (beside the bare figures). KELPA_BENCH_BUILDS=
// "before=/path/kelpa,after=/path/kelpa" measures several builds of the program on the same seed,
// each run of one beside the same run of the others. KELPA_BENCH_DATA=<folder> keeps the seeded
// data folders there (one per size) for the next run instead of seeding them again.
import { execFile, execFileSync } from 'node:child_process';
import { cpus, loadavg } from 'node:os';
import { mkdirSync, rmSync } from 'node:fs';
import path from 'node:path';
import { App, makeHome } from '../../tests/desktop/lib/app.mjs';
import { writeLatestResults } from '../lib/draw_mode.mjs';
import { arg, median, scrollBesideBare, step } from '../lib/driver.mjs';
import { SQL_ROUND_TRIP } from '../lib/page.mjs';
import { APPLY_CHIPS, CLEAR_MEASURE, SCROLL_GRID, SEARCH_MEASURE, SEARCH_PREPARE, STILL_FRAMES, SWITCH_PLACES } from './page.mjs';

const seedScript = arg('--seed');
const sizes = arg('--notes', '10000,100000').split(',').map(Number);
const runs = Number(arg('--runs', '3'));
const warmups = Number(arg('--warmups', '1'));
const results = arg('--results', '');
const RARE = 'xylophonist';
const TWO_LETTERS = 'ёж';
// A word of most realistic notes: its first page is a sort of tens of thousands of hits.
const COMMON = 'budget';
const scrollOnly = process.env.KELPA_BENCH_PART === 'scroll';
const searchOnly = process.env.KELPA_BENCH_PART === 'search';
const builds = (process.env.KELPA_BENCH_BUILDS ?? '')
  .split(',')
  .filter(Boolean)
  .map((entry) => ({
    label: entry.slice(0, entry.indexOf('=')),
    bin: entry.slice(entry.indexOf('=') + 1),
  }));
if (builds.length === 0) builds.push({ label: '', bin: process.env.KELPA_BIN });
const NOT_MEASURED = {
  ms: -1,
  dom: -1,
  trashMs: -1,
  cardsMs: -1,
  firstMs: -1,
  cards: 0,
  panelMs: -1,
  countsMs: -1,
  tagCount: -1,
  tagMs: -1,
  colorMs: -1,
};

const fmt = (n, d = 0) => (n < 0 ? 'timed out' : n.toFixed(d));

const xdotool = (...args) =>
  new Promise((resolve, reject) => execFile('xdotool', args.map(String), (err) => (err ? reject(err) : resolve())));

/**
 * Types a search with real keys into the place's field and clears it the same way; the page
 * measures from the last key of each (SEARCH_MEASURE, CLEAR_MEASURE), its scripts started before
 * the keys so that they see what follows them.
 */
async function typeSearch(app, window, term) {
  await xdotool('windowactivate', '--sync', window.id);
  if (!(await app.session.execute(SEARCH_PREPARE))) throw new Error('the search field did not take the focus');
  const measured = app.session.executeAsync(SEARCH_MEASURE, term);
  await xdotool('type', '--delay', 80, term);
  const search = await measured;
  if (search.error) throw new Error(search.error);
  const clearing = app.session.executeAsync(CLEAR_MEASURE);
  await xdotool('key', '--delay', 80, 'ctrl+a', 'BackSpace');
  const clear = await clearing;
  if (clear.error) throw new Error(clear.error);
  return { ...search, ...clear };
}

async function once(home) {
  const app = await App.start({ home });
  try {
    // The scroll's 900 frames take minutes on a loaded machine at 100,000 notes.
    await app.session.timeouts({ script: 900000, pageLoad: 20000 });
    await app.waitForBoot();
    await app.session.waitFor("return document.querySelector('[data-note-card]') !== null", { timeoutMs: 120000 });
    await new Promise((r) => setTimeout(r, 1500));
    const floor = await step('SELECT 1', app.session.executeAsync(SQL_ROUND_TRIP));
    if (scrollOnly) {
      const scroll = await step('scroll', scrollBesideBare(app.session, SCROLL_GRID));
      if (scroll.error) throw new Error(scroll.error);
      return {
        floor,
        sw: NOT_MEASURED,
        rare: NOT_MEASURED,
        common: NOT_MEASURED,
        two: NOT_MEASURED,
        scroll,
        chips: NOT_MEASURED,
      };
    }
    const sw = await step('switch', app.session.executeAsync(SWITCH_PLACES));
    const still = await step('still', app.session.executeAsync(STILL_FRAMES));
    const window = app.xWindow('Kelpa');
    const rare = await step('rare term', typeSearch(app, window, RARE));
    const common = await step('common word', typeSearch(app, window, COMMON));
    const two = await step('two letters', typeSearch(app, window, TWO_LETTERS));
    if (searchOnly) return { floor, sw, still, rare, common, two, scroll: null, chips: NOT_MEASURED };
    const scroll = await step('scroll', scrollBesideBare(app.session, SCROLL_GRID));
    if (scroll.error) throw new Error(scroll.error);
    const chips = await step('chips', app.session.executeAsync(APPLY_CHIPS));
    if (chips.error) console.log(`  chips: ${chips.error}`);
    return { floor, sw, still, rare, common, two, scroll, chips };
  } finally {
    await app.stop();
  }
}

const rows = [];
const searchRows = [];
const loads = [];
for (const size of sizes) {
  const home = makeHome();
  if (process.env.KELPA_BENCH_DATA) {
    home.data = path.join(process.env.KELPA_BENCH_DATA, String(size));
    home.appData = path.join(home.data, 'com.kelpa.desktop');
    mkdirSync(home.data, { recursive: true, mode: 0o700 });
  }
  try {
    console.log(`== ${size} notes: seeding …`);
    execFileSync('node', [seedScript, '--data', home.data, '--notes', String(size)], { stdio: 'inherit' });
    const byBuild = new Map(builds.map((build) => [build, []]));
    const onceWith = (build) => {
      process.env.KELPA_BIN = build.bin;
      return once(home);
    };
    // Warm-up: caches of the web engine and the system settle.
    for (let i = 0; i < warmups; i += 1) for (const build of builds) await onceWith(build);
    for (let i = 0; i < runs; i += 1)
      for (const build of builds) {
        const r = await onceWith(build);
        loads.push(loadavg()[0]);
        byBuild.get(build).push(r);
        const searchLine = (name, t) =>
          `${name} first ${fmt(t.firstMs)} counts ${fmt(t.countsMs)} calm ${fmt(t.calmMs)} longest ${fmt(t.maxFrame)} >200 ms: ${t.over200}, ` +
          `clear ${fmt(t.clearMs)} calm ${fmt(t.clearCalmMs)} longest ${fmt(t.clearMaxFrame)} >200 ms: ${t.clearOver200}`;
        console.log(
          `  run ${i + 1}${build.label ? ` (${build.label})` : ''}, load ${loadavg()[0].toFixed(1)}: ${searchLine('rare', r.rare)}; ${searchLine(`"${COMMON}"`, r.common)}; ` +
            `${searchLine(`"${TWO_LETTERS}"`, r.two)}; still frames >50 ms: ${r.still.over50} / 120 (longest ${fmt(r.still.max)}), SELECT 1 ${fmt(r.floor.ms, 1)} ms`,
        );
        if (r.scroll === null) continue;
        console.log(
          `  run ${i + 1}${build.label ? ` (${build.label})` : ''}: cards ${fmt(r.sw.cardsMs)} ms (trash ${fmt(r.sw.trashMs)}), rare ${fmt(r.rare.firstMs)} ms (${r.rare.cards} cards), "${COMMON}" ${fmt(r.common.firstMs)} ms, ` +
            `"${TWO_LETTERS}" ${fmt(r.two.firstMs)} ms, scroll >50 ms: ${r.scroll.scroll.over50} p95 ${fmt(r.scroll.scroll.p95)} longest ${fmt(r.scroll.scroll.max)} ms, ` +
            `bare list >50 ms: ${r.scroll.bare.over50} p95 ${fmt(r.scroll.bare.p95)} longest ${fmt(r.scroll.bare.max)} ms, ` +
            `still >50 ms: ${r.scroll.still.over50}, DOM ${r.scroll.domAtBottom}, mounted ${r.scroll.mounted.elements} elements (${r.scroll.mounted.cells} cards), SELECT 1 ${fmt(r.floor.ms, 1)} ms, ` +
            `panel ${fmt(r.chips.panelMs)} ms, counts ${fmt(r.chips.countsMs)} ms (${r.chips.tagCount} tagged), tag chip ${fmt(r.chips.tagMs)} ms, colour chip ${fmt(r.chips.colorMs)} ms`,
        );
      }
    for (const [build, all] of byBuild) {
      const m = (pick) => median(all.map(pick));
      const worst = (pick) => Math.max(...all.map(pick));
      for (const [term, pick] of [
        [RARE, (r) => r.rare],
        [COMMON, (r) => r.common],
        [TWO_LETTERS, (r) => r.two],
      ]) {
        searchRows.push({
          size: build.label ? `${size} (${build.label})` : size,
          term,
          first: m((r) => pick(r).firstMs),
          counts: m((r) => pick(r).countsMs),
          calm: m((r) => pick(r).calmMs),
          maxFrame: worst((r) => pick(r).maxFrame),
          over200: all.reduce((sum, r) => sum + pick(r).over200, 0),
          clear: m((r) => pick(r).clearMs),
          clearMax: worst((r) => pick(r).clearMaxFrame),
          clearOver200: all.reduce((sum, r) => sum + pick(r).clearOver200, 0),
          still: worst((r) => r.still.max),
          floor: m((r) => r.floor.ms),
        });
      }
      if (all.some((r) => r.scroll === null)) continue;
      rows.push({
        size: build.label ? `${size} (${build.label})` : size,
        cards: m((r) => r.sw.cardsMs),
        trash: m((r) => r.sw.trashMs),
        rare: m((r) => r.rare.firstMs),
        common: m((r) => r.common.firstMs),
        two: m((r) => r.two.firstMs),
        floor: m((r) => r.floor.ms),
        over50: m((r) => r.scroll.scroll.over50),
        maxFrame: m((r) => r.scroll.scroll.max),
        p95: m((r) => r.scroll.scroll.p95),
        bareOver50: m((r) => r.scroll.bare.over50),
        bareP95: m((r) => r.scroll.bare.p95),
        bareMax: m((r) => r.scroll.bare.max),
        ratio: m((r) => r.scroll.scroll.p95 / Math.max(1, r.scroll.bare.p95)),
        mounted: m((r) => r.scroll.mounted.elements),
        mountedCards: m((r) => r.scroll.mounted.cells),
        stillOver50: m((r) => r.scroll.still.over50),
        stillMax: m((r) => r.scroll.still.max),
        dom: m((r) => r.scroll.domAtBottom),
        domTop: m((r) => r.floor.dom),
        bottom: all.every((r) => r.scroll.reachedBottom),
        panel: m((r) => r.chips.panelMs),
        counts: m((r) => r.chips.countsMs),
        tagChip: m((r) => r.chips.tagMs),
        colorChip: m((r) => r.chips.colorMs),
      });
    }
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
  '| Notes | Switch to notes, first cards (ms) | Bare: switch to empty trash (ms) | Rare term "xylophonist", result after last key (ms) | Common word "budget" (ms) | Two letters "ёж" (ms) | Bare: SELECT 1 round trip (ms) | DOM nodes after scrolling (at start) |',
  '|---:|---:|---:|---:|---:|---:|---:|---:|',
  ...rows.map(
    (r) =>
      `| ${r.size} | ${fmt(r.cards)} | ${fmt(r.trash)} | ${fmt(r.rare)} | ${fmt(r.common)} | ${fmt(r.two)} | ${fmt(r.floor, 1)} | ${fmt(r.dom)} (${fmt(r.domTop)}) |`,
  ),
].join('\n');
const scrollTable = [
  '| Notes | Grid: frames > 50 ms / 300 | Grid: p95 / longest frame (ms) | Bare virtual list: frames > 50 ms / 300 | Bare: p95 / longest frame (ms) | p95 grid / bare | Bare: still frames > 50 ms / 300 (max ms) | Elements mounted while scrolling (cards) |',
  '|---:|---:|---:|---:|---:|---:|---:|---:|',
  ...rows.map(
    (r) =>
      `| ${r.size} | ${fmt(r.over50)}${r.bottom ? '' : ' (bottom not reached)'} | ${fmt(r.p95)} / ${fmt(r.maxFrame)} | ${fmt(r.bareOver50)} | ${fmt(r.bareP95)} / ${fmt(r.bareMax)} | ${fmt(r.ratio, 2)} | ${fmt(r.stillOver50)} (${fmt(r.stillMax)}) | ${fmt(r.mounted)} (${fmt(r.mountedCards)}) |`,
  ),
].join('\n');
const chipsTable = [
  '| Notes | Bare: filter panel shows (ms) | Panel until the chip counts show (ms) | Tag chip until the list shows (ms) | Colour chip until the list shows (ms) | Bare: SELECT 1 round trip (ms) |',
  '|---:|---:|---:|---:|---:|---:|',
  ...rows.map((r) => `| ${r.size} | ${fmt(r.panel)} | ${fmt(r.counts)} | ${fmt(r.tagChip)} | ${fmt(r.colorChip)} | ${fmt(r.floor, 1)} |`),
].join('\n');
const searchTable = [
  `| Notes | Term | First results after the last key (ms) | Counts shown (ms) | Calm after the last key (ms) | Longest frame, worst run (ms) | Frames > 200 ms, all runs | Clear: plain list back (ms) | Clear: longest frame, worst run (ms) | Clear: frames > 200 ms, all runs | Bare: longest still frame, worst run (ms) | Bare: SELECT 1 (ms) |`,
  '|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|',
  ...searchRows.map(
    (r) =>
      `| ${r.size} | ${r.term} | ${fmt(r.first)} | ${fmt(r.counts)} | ${fmt(r.calm)} | ${fmt(r.maxFrame)} | ${r.over200} | ${fmt(r.clear)} | ${fmt(r.clearMax)} | ${r.clearOver200} | ${fmt(r.still)} | ${fmt(r.floor, 1)} |`,
  ),
].join('\n');
console.log(`\nSearches, medians of ${runs} runs (median load average ${median(loads).toFixed(1)}):\n\n${searchTable}`);
const loadLine = `Load average (1 min) during the runs: median ${median(loads).toFixed(1)}, ${Math.min(...loads).toFixed(1)} to ${Math.max(...loads).toFixed(1)} on ${cpus().length} cores.`;
if (!searchOnly) console.log(`\n${table}\n\nScrolling, beside a bare virtual list of the same height (interleaved):\n\n${scrollTable}\n\n${chipsTable}`);
if (results && !scrollOnly) {
  writeLatestResults(
    results,
    'Notes place benchmark',
    [
      loadLine,
      '',
      `Under Xvfb, median of ${runs} runs after one warm-up run each, on the real program driven through WebDriver; the searches typed and cleared with real keys (xdotool). \`bench/notes_place.sh\` reruns it.`,
      '',
      `Searches, timed from the last key:`,
      '',
      searchTable,
      ...(searchOnly
        ? []
        : [
            '',
            table,
            '',
            'Scrolling, beside a bare virtual list of the same height (interleaved):',
            '',
            scrollTable,
            '',
            'Filter chips (one note in ten carries the tag, another one in ten the colour):',
            '',
            chipsTable,
          ]),
    ].join('\n'),
  );
}
