// Bulk actions of the real program on a large vault: select all → Delete (to the trash) in the
// notes place, select all → Restore in the trash, select all → Pin in the notes place, and after a
// second Delete select all → Delete forever in the trash, each timed from the press until the
// place shows the outcome and that frame is painted, with the longest gap between frames meanwhile; beside
// the bare anchor measured in the same run and page: one UPDATE that changes every note row (and so
// writes every page that holds one) through the host's SQL service, and a "SELECT 1" round trip.
//
// Run through bench/bulk.sh, which builds everything and provides the display.
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readdirSync, rmSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import path from 'node:path';
import { App, makeHome } from '../../tests/desktop/lib/app.mjs';
import { waitUntil } from '../../tests/desktop/lib/wait.mjs';
import { writeLatestResults } from '../lib/draw_mode.mjs';
import { arg, median, step } from '../lib/driver.mjs';
import { BARE_UPDATE, BULK_ACTION } from './page.mjs';

const seedScript = arg('--seed');
const sizes = arg('--notes', '100000').split(',').map(Number);
const runs = Number(arg('--runs', '3'));
const results = arg('--results', '');
const label = arg('--label', '');
// A folder that keeps the seeded vault between runs of the script (seeded when it holds none).
const vault = arg('--vault', '');

/** The actions the benchmark can time. */
const ACTIONS = [
  { key: 'del', place: 'notes', name: 'delete', title: 'Select all → Delete' },
  { key: 'restore', place: 'trash', name: 'restore', title: 'Select all → Restore' },
  { key: 'pin', place: 'notes', name: 'pin', title: 'Select all → Pin' },
  { key: 'forever', place: 'trash', name: 'deleteForever', title: 'Select all → Delete forever' },
];
// The ones timed in this run, in this order (`--actions delete,restore,pin,deleteForever`).
const actions = arg('--actions', 'delete,restore,pin,deleteForever')
  .split(',')
  .map((name) => {
    const action = ACTIONS.find((a) => a.name === name);
    if (action === undefined) throw new Error(`unknown action ${name}: one of ${ACTIONS.map((a) => a.name).join(', ')}`);
    return action;
  });

const fmt = (n, d = 0) => (n === undefined || n < 0 ? 'failed' : n.toFixed(d));

/**
 * The program backs the database up once a day at its start, a copy of the whole file written
 * beside the actions: the timed steps start after it, and after the disk has taken what earlier
 * steps wrote, so that each one is measured on its own.
 */
async function settled(home) {
  const backups = path.join(home.appData, 'backups');
  const written = () => existsSync(backups) && readdirSync(backups).some((name) => /^backup-.*\.db$/.test(name));
  await waitUntil(written, 'the start-up backup', 600000);
  execFileSync('sync');
}

async function once(home, size) {
  const app = await App.start({ home });
  try {
    await app.session.timeouts({ script: 280000, pageLoad: 20000 });
    // A vault this large boots slowly on a busy machine: its first card is the sign.
    await app.session.waitFor("return document.querySelector('[data-note-card]') !== null", { timeoutMs: 1200000, intervalMs: 500 });
    await settled(home);
    const bare = await step('bare update', app.session.executeAsync(BARE_UPDATE));
    if (!bare.ok) throw new Error(`bare update: ${bare.error}`);
    const act = async (place, action) => {
      execFileSync('sync');
      await app.session.execute(BULK_ACTION, place, action, size);
      const figures = await step(action, app.session.waitFor('return window.__kelpaBulk', { timeoutMs: 3600000, intervalMs: 500 }));
      if (figures.error) throw new Error(figures.error);
      return figures;
    };
    // Each action leaves the vault as the next one needs it: restore follows a delete, and a delete
    // forever empties a trash that an untimed delete has just filled.
    const figures = {};
    for (const action of actions) {
      if (action.key === 'forever') await act('notes', 'delete');
      figures[action.key] = await act(action.place, action.name);
    }
    return { bare, ...figures };
  } finally {
    await app.stop();
  }
}

const rows = [];
const loads = [];
for (const size of sizes) {
  const seeded = vault === '' ? makeHome() : { root: null, data: path.join(vault, String(size)) };
  try {
    if (existsSync(path.join(seeded.data, 'com.kelpa.desktop', 'notes.db'))) {
      console.log(`== ${size} notes: the vault of ${seeded.data}`);
    } else {
      console.log(`== ${size} notes: seeding …`);
      mkdirSync(seeded.data, { recursive: true });
      execFileSync('node', [seedScript, '--data', seeded.data, '--notes', String(size)], { stdio: 'inherit' });
    }
    const all = [];
    // What the screen showed meanwhile: when a busy mark first showed, in how many frames, and
    // whether a second press of the action refused.
    const meanwhile = (f) =>
      `busy mark ${f.firstBusyMs < 0 ? 'never shown' : `from ${fmt(f.firstBusyMs)} ms, in ${fmt(100 * f.busyShare)} % of frames`}, second press ${f.secondPress}`;
    for (let i = 0; i < runs; i += 1) {
      // Every run starts from the same seeded vault.
      const home = makeHome();
      try {
        cpSync(seeded.data, home.data, { recursive: true });
        loads.push(loadavg()[0]);
        const r = await once(home, size);
        all.push(r);
        const shown = (f) =>
          `${fmt(f.ms)} ms (longest frame gap ${fmt(f.longestFrameGap)} ms; ${meanwhile(f)})`;
        console.log(
          `  run ${i + 1}: ${actions.map((a) => `${a.name} ${shown(r[a.key])}`).join(', ')}, ` +
            `bare UPDATE of every note ${fmt(r.bare.updateMs)} ms, SELECT 1 ${fmt(r.bare.roundTripMs, 1)} ms`,
        );
      } finally {
        rmSync(home.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
      }
    }
    const m = (pick) => median(all.map(pick));
    const row = { size, bare: m((r) => r.bare.updateMs), trip: m((r) => r.bare.roundTripMs) };
    for (const key of actions.map((a) => a.key)) {
      row[key] = m((r) => r[key].ms);
      row[`${key}Gap`] = m((r) => r[key].longestFrameGap);
      row[`${key}Shows`] = all.map((r) => meanwhile(r[key])).join('; ');
    }
    rows.push(row);
  } finally {
    if (seeded.root !== null) rmSync(seeded.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

const loadLine = `Load average (1 min) at each run's start: ${loads.map((l) => l.toFixed(1)).join(', ')} on ${cpus().length} cores.`;
const table = [
  `| Notes | ${actions.map((a) => `${a.title}, until painted (ms) | Longest frame gap (ms)`).join(' | ')} | Bare: one UPDATE of every note (ms) | Bare: SELECT 1 round trip (ms) |`,
  `|---:|${actions.map(() => '---:|---:|').join('')}---:|---:|`,
  ...rows.map(
    (r) => `| ${r.size} | ${actions.map((a) => `${fmt(r[a.key])} | ${fmt(r[`${a.key}Gap`])}`).join(' | ')} | ${fmt(r.bare)} | ${fmt(r.trip, 1)} |`,
  ),
].join('\n');
const shows = rows
  .map((r) => actions.map((a) => `- ${r.size} notes, ${a.title}: ${r[`${a.key}Shows`]}`).join('\n'))
  .join('\n');
console.log(`\n${label}\n${table}\n\nWhat the screen showed meanwhile, each run:\n${shows}`);
console.log(loadLine);
if (results) {
  writeLatestResults(
    results,
    'Bulk-action benchmark',
    `${loadLine}\n\n${label}\n\n${table}\n\nWhat the screen showed meanwhile, each run:\n\n${shows}`,
  );
}
