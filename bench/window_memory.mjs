// Window memory benchmark (run by bench/window_memory.sh inside Xvfb, openbox and a session bus).
// Measures the proportional set size (PSS) of the program with its main window and two note
// windows open, summed over the UI process and its web processes, beside the bare WebKitGTK
// program (three windows sharing one web process, one page from a custom scheme) in the same run.
//
//   node bench/window_memory.mjs --bare <path> [--kelpa <label>=<path>]... [--rounds N]
//                                [--settle-ms N] [--results <file.md>] [--note <text for the file>]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { App } from '../tests/desktop/lib/app.mjs';
import { engineProcesses, programProcess, pssKiB } from '../tests/desktop/lib/processes.mjs';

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

// The UI process, its web processes and its network process.
function measure(uiPid) {
  const { web, network } = engineProcesses(uiPid);
  const ui = pssKiB(uiPid);
  const webKiB = web.reduce((sum, p) => sum + pssKiB(p.pid), 0);
  const networkKiB = network.reduce((sum, p) => sum + pssKiB(p.pid), 0);
  return { ui, web: webKiB, webProcesses: web.length, network: networkKiB, total: ui + webKiB };
}

// Memory settles after the pages load (caches, collectors): wait, then take the last of a few samples.
async function settledMeasure(uiPid, settleMs) {
  await sleep(settleMs);
  let last;
  for (let i = 0; i < 3; ++i) {
    last = measure(uiPid);
    await sleep(500);
  }
  return last;
}

// --- the bare program --------------------------------------------------------------------------

async function bareRound(bin, settleMs) {
  const dataDir = mkdtempSync(path.join(os.tmpdir(), 'kelpa-bare-'));
  const child = spawn(bin, [dataDir], { stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, NO_AT_BRIDGE: '1' } });
  try {
    await new Promise((resolve, reject) => {
      let out = '';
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
    return await settledMeasure(child.pid, settleMs);
  } finally {
    child.kill('SIGTERM');
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    rmSync(dataDir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

// --- the program: main window and two note windows ---------------------------------------------

async function kelpaRound(bin, settleMs) {
  process.env.KELPA_BIN = bin;
  const app = await App.start();
  try {
    await app.waitForPage();
    const main = await app.session.windowHandle();
    for (const id of ['bench-a', 'bench-b']) {
      const before = await app.session.windowHandles();
      const created = await app.invoke('webview.create_webview_window', {
        options: { label: `note-${id}`, url: `index.html?note=${id}`, title: `Kelpa — ${id}`, width: 640, height: 560 },
      });
      if (!created.ok) throw new Error(`note window ${id}: ${created.error}`);
      let handle;
      for (const end = Date.now() + 15000; !handle; await sleep(50)) {
        handle = (await app.session.windowHandles()).find((h) => !before.includes(h));
        if (!handle && Date.now() > end) throw new Error(`the window note-${id} did not open`);
      }
      await app.session.switchTo(handle);
      await app.waitForPage();
      await app.session.switchTo(main);
    }
    return await settledMeasure(programProcess(app).pid, settleMs);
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
for (let round = 1; round <= o.rounds; ++round) {
  for (const p of programs) {
    const m = await p.run();
    samples.get(p.label).push(m);
    console.error(`round ${round} ${p.label}: ${mib(m.total)} MiB (ui ${mib(m.ui)}, ${m.webProcesses} web ${mib(m.web)})`);
  }
}

const header = [
  '| Program | PSS UI + web, MiB | UI process, MiB | Web processes | Web, MiB | Network process, MiB | Each round, MiB |',
  '|---|---:|---:|---:|---:|---:|---:|',
];
// The round with the median total, so that its parts add up; every round's total beside it.
const rows = programs.map((p) => {
  const s = [...samples.get(p.label)].sort((a, b) => a.total - b.total);
  const m = s[Math.floor((s.length - 1) / 2)];
  const totals = samples.get(p.label).map((x) => mib(x.total)).join(', ');
  return `| ${p.label} | ${mib(m.total)} | ${mib(m.ui)} | ${m.webProcesses} | ${mib(m.web)} | ${mib(m.network)} | ${totals} |`;
});
const table = [...header, ...rows].join('\n');
console.log(table);
if (o.results) {
  const cpu = os.cpus();
  const text = [
    '# Window memory benchmark',
    '',
    `Measured ${new Date().toISOString().slice(0, 10)} on ${cpu.length} × ${cpu[0]?.model.trim() ?? 'CPU'}, ` +
      `${mib(os.totalmem() / 1024)} MiB of memory, under Xvfb with openbox, WebKitGTK ` +
      `${process.env.KELPA_WEBKIT_VERSION ?? ''}.`.replace(' .', '.'),
    'PSS (proportional set size, /proc/<pid>/smaps_rollup) of the UI process plus its web processes, ' +
      `${o.settleMs} ms after the last page loaded; the round with the median total, every round's total beside it. ` +
      'The network process is shown apart.',
    'The program runs under WebKitWebDriver, which opens its windows; the bare program opens its own. Rounds ' +
      'alternate between the programs. PSS divides the pages of shared libraries among every process that maps ' +
      'them, so the figures move with what else runs on the machine: compare rows of one run, not runs.',
    ...(o.note ? [o.note] : []),
    '`bench/window_memory.sh` reruns it.',
    '',
    table,
    '',
  ].join('\n');
  writeFileSync(o.results, text);
}
