// Window memory benchmark (run by bench/window_memory.sh inside Xvfb, openbox and a session bus).
// Measures the proportional set size (PSS) of the program with its main window and two note
// windows open on two notes that exist, summed over the UI process, its web processes and its
// network process, beside the bare WebKitGTK program (three windows sharing one web process, one
// page from a custom scheme) in the same run, with the load average while it ran. The bare program
// draws the way the program draws on the same display (bench/lib/bare_draw_mode.h); the way each
// drew is read from its output and the two are checked to agree.
//
//   node bench/window_memory.mjs --bare <path> [--kelpa <label>=<path>]... [--rounds N]
//                                [--settle-ms N] [--results <file.md>] [--note <text for the file>]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { App } from '../tests/desktop/lib/app.mjs';
import { engineProcesses, programProcess, pssKiB } from '../tests/desktop/lib/processes.mjs';
import { untilSettled } from './lib/driver.mjs';
import { anchorDrawMode, drawModeLine, programDrawMode, writeLatestResults } from './lib/draw_mode.mjs';

function options(argv) {
  const o = { kelpa: [], rounds: 3, settleMs: 5000, bare: null, results: null, note: null };
  for (let i = 0; i < argv.length; i += 2) {
    const [key, value] = [argv[i], argv[i + 1]];
    if (value === undefined) throw new Error(`${key} needs a value`);
    if (key === '--kelpa') {
      const at = value.indexOf('=');
      o.kelpa.push(at > 0 ? { label: value.slice(0, at), bin: value.slice(at + 1) } : { label: 'kelpa', bin: value });
    } else if (key === '--bare') o.bare = value;
    else if (key === '--rounds') o.rounds = Number(value);
    else if (key === '--settle-ms') o.settleMs = Number(value);
    else if (key === '--results') o.results = value;
    else if (key === '--note') o.note = value;
    else throw new Error(`unknown option ${key}`);
  }
  if (!o.bare) throw new Error('--bare is required');
  return o;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The UI process, its web processes and its network process, all counted in the total.
function measure(uiPid) {
  const { web, network } = engineProcesses(uiPid);
  const ui = pssKiB(uiPid);
  const webKiB = web.reduce((sum, p) => sum + pssKiB(p.pid), 0);
  const networkKiB = network.reduce((sum, p) => sum + pssKiB(p.pid), 0);
  return { ui, web: webKiB, webProcesses: web.length, network: networkKiB, total: ui + webKiB + networkKiB };
}

// Memory settles after the pages load (a note window's start leaves some 30 MiB that goes within
// 15 s): wait at least `settleMs`, then until five samples a second apart lie within 1 MiB.
async function settledMeasure(uiPid, settleMs) {
  const since = Date.now();
  await sleep(settleMs);
  return untilSettled(() => measure(uiPid), { spread: 1024, since });
}

// --- the bare program --------------------------------------------------------------------------

async function bareRound(bin, settleMs) {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'kelpa-bare-'));
  const child = spawn(bin, [dataDir], { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, NO_AT_BRIDGE: '1' } });
  let out = '';
  try {
    await new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('the bare program did not load its pages')), 30000);
      child.stdout.on('data', (d) => {
        out += d;
        if (out.includes('ready')) {
          clearTimeout(timer);
          resolve();
        }
      });
      child.once('exit', (code) => reject(new Error(`the bare program ended with ${code}`)));
    });
    return { ...(await settledMeasure(child.pid, settleMs)), drawMode: anchorDrawMode(out), anchor: true };
  } finally {
    child.kill('SIGTERM');
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    rmSync(dataDir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

// --- the program: main window and two note windows ---------------------------------------------

// A note as users keep them: a title line and about 230 words in a few paragraphs with a list.
function noteText(title) {
  const words = 'the quick notes of a long week gather plans ideas links and tasks for later review'.split(' ');
  const paragraph = (n) => Array.from({ length: 45 }, (_, i) => words[(i * 7 + n) % words.length]).join(' ') + '.';
  return [title, '', paragraph(1), '', paragraph(2), '', '- first point', '- second point', '', paragraph(3), '', paragraph(4), '', paragraph(5)].join('\n');
}

async function insertNote(app, id, title) {
  const db = (await app.invoke('get_db_url')).value;
  const now = Date.now();
  const reply = await app.invoke('sql.execute', {
    db,
    query:
      "INSERT INTO entities (id, kind, title, body, content_type, created_at, updated_at, device_id, local_seq) VALUES (?, 'note', ?, ?, 'text', ?, ?, 'bench', 1)",
    values: [id, title, noteText(title), now, now],
  });
  if (!reply.ok) throw new Error(`inserting note ${id}: ${reply.error}`);
}

async function kelpaRound(bin, settleMs) {
  process.env.KELPA_BIN = bin;
  const app = await App.start();
  try {
    await app.waitForBoot();
    const main = await app.session.windowHandle();
    const notes = [
      { id: '00000000-0000-4000-8000-00000000000a', title: 'Weekly plan' },
      { id: '00000000-0000-4000-8000-00000000000b', title: 'Reading list' },
    ];
    for (const note of notes) await insertNote(app, note.id, note.title);
    for (const note of notes) {
      const before = await app.session.windowHandles();
      const created = await app.invoke('webview.create_webview_window', {
        options: { label: `note-${note.id}`, url: `index.html?note=${note.id}`, title: note.title, width: 640, height: 560 },
      });
      if (!created.ok) throw new Error(`note window ${note.id}: ${created.error}`);
      let handle;
      for (const end = Date.now() + 15000; !handle; await sleep(50)) {
        handle = (await app.session.windowHandles()).find((h) => !before.includes(h));
        if (!handle && Date.now() > end) throw new Error(`the window note-${note.id} did not open`);
      }
      await app.session.switchTo(handle);
      await app.waitForBoot();
      // The window counts once its editor shows the note's text.
      await app.session.waitFor(
        `return document.querySelector('.cm-content')?.textContent.includes(arguments[0]) ? true : null;`,
        { args: [note.title] },
      );
      await app.session.switchTo(main);
    }
    const m = await settledMeasure(programProcess(app).pid, settleMs);
    return { ...m, drawMode: programDrawMode(app.stdout + app.stderr), anchor: false };
  } finally {
    await app.stop();
    app.cleanup();
  }
}

// --- the run -----------------------------------------------------------------------------------

const mib = (kib) => (kib / 1024).toFixed(1);

const o = options(process.argv.slice(2));
const programs = [
  ...o.kelpa.map((k) => ({ label: `${k.label}: main + 2 note windows`, run: () => kelpaRound(k.bin, o.settleMs) })),
  { label: 'bare WebKitGTK: 3 windows, one web process', run: () => bareRound(o.bare, o.settleMs) },
];
const samples = new Map(programs.map((p) => [p.label, []]));
// Rounds alternate between the programs, so drift on a shared machine touches them alike.
const loads = [];
for (let round = 1; round <= o.rounds; ++round) {
  for (const p of programs) {
    const m = await p.run();
    loads.push(os.loadavg()[0]);
    samples.get(p.label).push(m);
    console.error(
      `round ${round} ${p.label}: ${mib(m.total)} MiB (ui ${mib(m.ui)}, ${m.webProcesses} web ${mib(m.web)}), ` +
        `${m.settled ? 'settled' : 'not settled'} after ${(m.afterMs / 1000).toFixed(0)} s`,
    );
  }
}

const header = [
  '| Program | PSS UI + web + network, MiB | UI process, MiB | Web processes | Web, MiB | Network process, MiB | Each round, MiB | Settled after (s) |',
  '|---|---:|---:|---:|---:|---:|---:|---:|',
];
// The round with the median total, so that its parts add up; every round's total beside it.
const rows = programs.map((p) => {
  const s = [...samples.get(p.label)].sort((a, b) => a.total - b.total);
  const m = s[Math.floor((s.length - 1) / 2)];
  const totals = samples.get(p.label).map((x) => mib(x.total)).join(', ');
  const settle = samples
    .get(p.label)
    .map((x) => `${(x.afterMs / 1000).toFixed(0)}${x.settled ? '' : ' (not settled)'}`)
    .join(', ');
  return `| ${p.label} | ${mib(m.total)} | ${mib(m.ui)} | ${m.webProcesses} | ${mib(m.web)} | ${mib(m.network)} | ${totals} | ${settle} |`;
});
const table = [...header, ...rows].join('\n');
const all = [...samples.values()].flat();
const drawing = drawModeLine(
  all.filter((m) => !m.anchor).map((m) => m.drawMode),
  all.filter((m) => m.anchor).map((m) => m.drawMode),
  'the bare program',
);
const loadLine = `Load average (1 min) after each program's round: ${loads.map((l) => l.toFixed(1)).join(', ')}.`;
console.log(table);
console.log(drawing);
if (o.results) {
  const cpu = os.cpus();
  const text = [
    loadLine,
    drawing,
    '',
    table,
    '',
    `Measured ${new Date().toISOString().slice(0, 10)} on ${cpu.length} × ${cpu[0]?.model.trim() ?? 'CPU'}, ` +
      `${mib(os.totalmem() / 1024)} MiB of memory, under Xvfb with openbox, WebKitGTK ` +
      `${process.env.KELPA_WEBKIT_VERSION ?? ''}.`.replace(' .', '.'),
    'PSS (proportional set size, /proc/<pid>/smaps_rollup) of the UI process, its web processes and its network process, ' +
      `once it has settled after the last page loaded (at least ${o.settleMs} ms, then until five samples a second apart lie within 1 MiB); ` +
      "the round with the median total, every round's total beside it. " +
      'The note windows show notes that exist (about 230 words each), each counted once its editor shows the text.',
    'The program runs under WebKitWebDriver, which opens its windows; the bare program opens its own. Rounds ' +
      'alternate between the programs. PSS divides the pages of shared libraries among every process that maps ' +
      'them, so the figures move with what else runs on the machine: compare rows of one run, not runs.',
    'The bare program draws the way the program draws on the same display (bench/lib/bare_draw_mode.h).',
    ...(o.note ? [o.note] : []),
    '`bench/window_memory.sh` reruns it.',
  ].join('\n');
  writeLatestResults(o.results, 'Window memory benchmark', text);
}
