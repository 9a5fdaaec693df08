// The notes place of the real program with 10,000 and 100,000 notes: switching to it until its
// first cards show, typing a rare and a two-letter search term until the first results show,
// scrolling its virtual grid from top to bottom (frames over 50 ms), the number of DOM nodes, and
// the filter chips (the panel's chip counts, a tag chip and a colour chip applied until the list
// shows), each printed beside a bare figure measured in the same run and page: switching to the
// empty trash, a "SELECT 1" round trip through the host, frames of the page standing still, and
// the filter panel showing without its counts.
//
// Run through bench/notes_place.sh, which builds everything and provides the display.
import { execFileSync } from 'node:child_process';
import { rmSync, writeFileSync } from 'node:fs';
import { App, makeHome } from '../../tests/desktop/lib/app.mjs';
import { arg, median, step } from '../lib/driver.mjs';
import { SQL_ROUND_TRIP } from '../lib/page.mjs';
import { APPLY_CHIPS, SCROLL_GRID, SWITCH_PLACES, TYPE_SEARCH } from './page.mjs';

const seedScript = arg('--seed');
const sizes = arg('--notes', '10000,100000').split(',').map(Number);
const runs = Number(arg('--runs', '3'));
const warmups = Number(arg('--warmups', '1'));
const results = arg('--results', '');
const RARE = 'xylophonist';
const TWO_LETTERS = 'ёж';

const fmt = (n, d = 0) => (n < 0 ? 'timed out' : n.toFixed(d));

async function once(home) {
  const app = await App.start({ home });
  try {
    await app.session.timeouts({ script: 180000, pageLoad: 20000 });
    await app.waitForBoot();
    await app.session.waitFor("return document.querySelector('[data-note-card]') !== null", { timeoutMs: 120000 });
    await new Promise((r) => setTimeout(r, 1500));
    const floor = await step('SELECT 1', app.session.executeAsync(SQL_ROUND_TRIP));
    const sw = await step('switch', app.session.executeAsync(SWITCH_PLACES));
    const rare = await step('rare term', app.session.executeAsync(TYPE_SEARCH, RARE));
    const two = await step('two letters', app.session.executeAsync(TYPE_SEARCH, TWO_LETTERS));
    const scroll = await step('scroll', app.session.executeAsync(SCROLL_GRID));
    const chips = await step('chips', app.session.executeAsync(APPLY_CHIPS));
    if (chips.error) console.log(`  chips: ${chips.error}`);
    return { floor, sw, rare, two, scroll, chips };
  } finally {
    await app.stop();
  }
}

const rows = [];
for (const size of sizes) {
  const home = makeHome();
  try {
    console.log(`== ${size} notes: seeding …`);
    execFileSync('node', [seedScript, '--data', home.data, '--notes', String(size)], { stdio: 'inherit' });
    // Warm-up: caches of the web engine and the system settle.
    for (let i = 0; i < warmups; i += 1) await once(home);
    const all = [];
    for (let i = 0; i < runs; i += 1) {
      const r = await once(home);
      all.push(r);
      console.log(
        `  run ${i + 1}: cards ${fmt(r.sw.cardsMs)} ms (trash ${fmt(r.sw.trashMs)}), rare ${fmt(r.rare.firstMs)} ms (${r.rare.cards} cards), ` +
          `"${TWO_LETTERS}" ${fmt(r.two.firstMs)} ms, scroll >50 ms: ${r.scroll.scroll.over50} (max ${fmt(r.scroll.scroll.max)}), ` +
          `still >50 ms: ${r.scroll.still.over50}, DOM ${r.scroll.domAtBottom}, SELECT 1 ${fmt(r.floor.ms, 1)} ms, ` +
          `panel ${fmt(r.chips.panelMs)} ms, counts ${fmt(r.chips.countsMs)} ms (${r.chips.tagCount} tagged), tag chip ${fmt(r.chips.tagMs)} ms, colour chip ${fmt(r.chips.colorMs)} ms`,
      );
    }
    const m = (pick) => median(all.map(pick));
    rows.push({
      size,
      cards: m((r) => r.sw.cardsMs),
      trash: m((r) => r.sw.trashMs),
      rare: m((r) => r.rare.firstMs),
      two: m((r) => r.two.firstMs),
      floor: m((r) => r.floor.ms),
      over50: m((r) => r.scroll.scroll.over50),
      maxFrame: m((r) => r.scroll.scroll.max),
      meanFrame: m((r) => r.scroll.scroll.mean),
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
  } finally {
    rmSync(home.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

const table = [
  '| Notes | Switch to notes, first cards (ms) | Bare: switch to empty trash (ms) | Rare term "xylophonist", result after last key (ms) | Two letters "ёж" (ms) | Bare: SELECT 1 round trip (ms) | Scroll top to bottom: frames > 50 ms / 300 | Max frame (ms) | Mean frame (ms) | Bare: still frames > 50 ms / 300 (max ms) | DOM nodes after scrolling (at start) |',
  '|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|',
  ...rows.map(
    (r) =>
      `| ${r.size} | ${fmt(r.cards)} | ${fmt(r.trash)} | ${fmt(r.rare)} | ${fmt(r.two)} | ${fmt(r.floor, 1)} | ${fmt(r.over50)}${r.bottom ? '' : ' (bottom not reached)'} | ${fmt(r.maxFrame)} | ${fmt(r.meanFrame, 1)} | ${fmt(r.stillOver50)} (${fmt(r.stillMax)}) | ${fmt(r.dom)} (${fmt(r.domTop)}) |`,
  ),
].join('\n');
const chipsTable = [
  '| Notes | Bare: filter panel shows (ms) | Panel until the chip counts show (ms) | Tag chip until the list shows (ms) | Colour chip until the list shows (ms) | Bare: SELECT 1 round trip (ms) |',
  '|---:|---:|---:|---:|---:|---:|',
  ...rows.map((r) => `| ${r.size} | ${fmt(r.panel)} | ${fmt(r.counts)} | ${fmt(r.tagChip)} | ${fmt(r.colorChip)} | ${fmt(r.floor, 1)} |`),
].join('\n');
console.log(`\n${table}\n\n${chipsTable}`);
if (results) {
  writeFileSync(
    results,
    `# Notes place benchmark\n\nMeasured ${new Date().toISOString().slice(0, 10)} under Xvfb, median of ${runs} runs after one warm-up run each, on the real program driven through WebDriver. \`bench/notes_place.sh\` reruns it.\n\n${table}\n\nFilter chips (one note in ten carries the tag, another one in ten the colour):\n\n${chipsTable}\n`,
  );
}
