// Start-up benchmark: launches the real program on a data folder seeded with 0, 10,000 and
// 100,000 realistic notes and measures the time from exec to the painted first cards of the notes
// place (the page writes it to the console with its time since the epoch), beside a bare WebKitGTK
// program that shows one page from a custom scheme, measured in the same run. Then the memory
// (PSS) of each program's processes once it has shown its page, and the longest gap between the
// program's frames in the 5 s after its first cards. The bare page draws the way the program draws
// on the same display (bench/lib/bare_draw_mode.h); each launch's way is read from its output and
// the two are checked to agree. Every launch's time stands beside the median.
//
// Run through bench/startup.sh, which builds everything and provides the display.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { arg, median, untilSettled } from '../lib/driver.mjs';
import { anchorDrawMode, drawModeLine, programDrawMode, writeLatestResults } from '../lib/draw_mode.mjs';

const kelpaBin = arg('--kelpa');
const bareBin = arg('--bare');
const seedScript = arg('--seed');
const sizes = arg('--notes', '0,10000,100000').split(',').map(Number);
const runs = Number(arg('--runs', '5'));
const results = arg('--results', '');
const SHOWN = /\[kelpa\] notes place shown (\d+) ms after the page started \(epoch (\d+)\)/;
const FRAME_GAP = /\[kelpa\] longest frame gap (\d+) ms in the 5 s after the first cards/;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function makeHome() {
  const root = mkdtempSync(path.join(os.tmpdir(), 'kelpa-bench-startup-'));
  const dirs = { root };
  for (const d of ['data', 'config', 'state', 'cache', 'runtime']) {
    dirs[d] = path.join(root, d);
    mkdirSync(dirs[d], { recursive: true, mode: 0o700 });
  }
  return dirs;
}

function homeEnv(home) {
  return {
    ...process.env,
    HOME: home.root,
    XDG_DATA_HOME: home.data,
    XDG_CONFIG_HOME: home.config,
    XDG_STATE_HOME: home.state,
    XDG_CACHE_HOME: home.cache,
    XDG_RUNTIME_DIR: home.runtime,
    KELPA_DEVTOOLS: '1',
    NO_AT_BRIDGE: '1',
  };
}

// ---- memory ---------------------------------------------------------------------------------

function processTable() {
  const table = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const ppid = Number(stat.slice(close + 2).split(' ')[1]);
      table.push({ pid: Number(entry), ppid, name });
    } catch {
      // Gone meanwhile.
    }
  }
  return table;
}

function descendants(pid, table) {
  const out = [];
  const queue = [pid];
  while (queue.length) {
    const parent = queue.shift();
    for (const p of table) {
      if (p.ppid === parent) {
        out.push(p);
        queue.push(p.pid);
      }
    }
  }
  return out;
}

function pssKb(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    return Number(/^Pss:\s+(\d+) kB/m.exec(text)?.[1] ?? 0);
  } catch {
    return 0;
  }
}

/** CPU seconds (user and system) a process has used so far. */
function cpuSeconds(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
  } catch {
    return 0;
  }
}

const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

/** CPU seconds of the program's own process and of its web processes so far. */
function cpu(pid) {
  const web = descendants(pid, processTable())
    .filter((p) => p.name.startsWith('WebKitWebProces'))
    .reduce((sum, p) => sum + cpuSeconds(p.pid), 0);
  return { ui: cpuSeconds(pid), web };
}

/** PSS in MiB of the program's own process, its web processes and its other helpers. */
function memory(pid) {
  const table = processTable();
  const ui = pssKb(pid);
  let web = 0;
  let other = 0;
  for (const p of descendants(pid, table)) {
    if (p.name.startsWith('WebKitWebProces')) web += pssKb(p.pid);
    else other += pssKb(p.pid);
  }
  const mib = (kb) => kb / 1024;
  return { ui: mib(ui), web: mib(web), other: mib(other), total: mib(ui + web + other) };
}

// ---- one launch ---------------------------------------------------------------------------

async function launch(bin, home, reportsFrames) {
  const started = Date.now();
  // Line-buffered standard output in every process of the program, so the console line arrives.
  const child = spawn('stdbuf', ['-oL', '-eL', bin], { env: homeEnv(home), stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  let gone = false;
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  exited.then(() => {
    gone = true;
  });
  const shown = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${path.basename(bin)} showed nothing within 120 s\n${err.slice(-2000)}`)), 120_000);
    // The web engine writes console messages to one of the two streams, depending on its version.
    const look = () => {
      const m = SHOWN.exec(out) ?? SHOWN.exec(err);
      if (m) {
        clearTimeout(timer);
        const said = out + err;
        resolve({
          pageMs: Number(m[1]),
          execMs: Number(m[2]) - started,
          cpu: cpu(child.pid),
          drawMode: reportsFrames ? programDrawMode(said) : anchorDrawMode(said),
        });
      }
    };
    child.stdout.on('data', (d) => {
      out += d;
      look();
    });
    child.stderr.on('data', (d) => {
      err += d;
      look();
    });
    exited.then(({ code, signal }) => reject(new Error(`${path.basename(bin)} ended (${code ?? signal}) before showing its page\n${err.slice(-2000)}`)));
  });
  const shownAt = Date.now();
  // Let start-up work that runs alongside (backup, clean-up) finish before the memory is read.
  await sleep(2000);
  const mem = memory(child.pid);
  // The program reports its longest frame gap 5 s after its first cards (the bare page has none).
  let frameGapMs = null;
  if (reportsFrames) {
    while (!gone) {
      const m = FRAME_GAP.exec(out) ?? FRAME_GAP.exec(err);
      if (m) {
        frameGapMs = Number(m[1]);
        break;
      }
      await sleep(100);
    }
  }
  // Read again once the page's start-up work is over and memory has settled: the list of a large
  // vault is read page by page after the first cards, and the engine's collector and allocator give
  // back what those reads left over several seconds, in steps: a plateau of five or ten seconds
  // can come before a drop of 50 MiB. Settled: twenty samples a second apart within 1 MiB of each
  // other (at most ninety seconds after the first cards).
  const memLater = reportsFrames
    ? await untilSettled(() => memory(child.pid), { spread: 1, samples: 20, since: shownAt, limitMs: 90_000 })
    : null;
  // An untouched page can hold the garbage of that read for a long time: the engine gives it back
  // once its collector runs, which some later work of the page can bring (a pointer moving over the
  // window did in some runs, not in all). Read once more after the pointer has crossed the window.
  let memTouched = null;
  if (reportsFrames) {
    for (const [x, y] of [[400, 300], [800, 500], [1200, 700], [800, 500]]) {
      execFileSync('xdotool', ['mousemove', String(x), String(y)]);
      await sleep(100);
    }
    memTouched = await untilSettled(() => memory(child.pid), { spread: 1, samples: 10, limitMs: 30_000 });
  }
  child.kill('SIGTERM');
  const ended = await Promise.race([exited, sleep(15_000).then(() => null)]);
  if (ended === null) {
    child.kill('SIGKILL');
    await exited;
  }
  return { ...shown, mem, memLater, memTouched, frameGapMs };
}

function seed(home, notes) {
  execFileSync('node', [seedScript, '--data', home.data, '--notes', String(notes)], { stdio: 'inherit' });
}

// ---- main -----------------------------------------------------------------------------------

const fmt = (n, d = 0) => n.toFixed(d);
const rows = [];
const drawModes = { program: [], anchor: [] };
// A launch spread: min–max, then every launch in the order run.
const spread = (list) => `${Math.min(...list)}–${Math.max(...list)} ms (${list.join(', ')})`;
const loads = [];
const sampleLoad = () => loads.push(os.loadavg()[0]);
const home = makeHome();
const bareHome = makeHome();
try {
  for (const size of sizes) {
    console.log(`== ${size} notes: seeding …`);
    seed(home, size);
    // One launch of each first: caches of the web engine and the system settle.
    await launch(bareBin, bareHome, false);
    await launch(kelpaBin, home, true);
    const kelpa = [];
    const bare = [];
    for (let i = 0; i < runs; i += 1) {
      sampleLoad();
      bare.push(await launch(bareBin, bareHome, false));
      kelpa.push(await launch(kelpaBin, home, true));
      console.log(
        `  run ${i + 1}: kelpa ${kelpa.at(-1).execMs} ms (${fmt(kelpa.at(-1).mem.total)} MiB, settled ${fmt(kelpa.at(-1).memLater.total)} MiB, after the pointer ${fmt(kelpa.at(-1).memTouched.total)} MiB, frame gap ${kelpa.at(-1).frameGapMs} ms), bare ${bare.at(-1).execMs} ms (${fmt(bare.at(-1).mem.total)} MiB)`,
      );
    }
    const row = {
      size,
      kelpaMs: median(kelpa.map((r) => r.execMs)),
      bareMs: median(bare.map((r) => r.execMs)),
      kelpaPageMs: median(kelpa.map((r) => r.pageMs)),
      frameGapMs: Math.max(...kelpa.map((r) => r.frameGapMs)),
      kelpaUi: median(kelpa.map((r) => r.mem.ui)),
      uiCpu: median(kelpa.map((r) => r.cpu.ui)),
      webCpu: median(kelpa.map((r) => r.cpu.web)),
      kelpaWeb: median(kelpa.map((r) => r.mem.web)),
      kelpaTotal: median(kelpa.map((r) => r.mem.total)),
      kelpaTotalLater: median(kelpa.map((r) => r.memLater.total)),
      kelpaTotalTouched: median(kelpa.map((r) => r.memTouched.total)),
      settledAfter: kelpa.map((r) => `${fmt(r.memLater.afterMs / 1000)}${r.memLater.settled ? '' : ' (not settled)'}`).join(', '),
      bareTotal: median(bare.map((r) => r.mem.total)),
      kelpaLaunches: kelpa.map((r) => r.execMs),
      bareLaunches: bare.map((r) => r.execMs),
    };
    drawModes.program.push(...kelpa.map((r) => r.drawMode));
    drawModes.anchor.push(...bare.map((r) => r.drawMode));
    rows.push(row);
    console.log(`  launches: kelpa ${spread(row.kelpaLaunches)}; bare ${spread(row.bareLaunches)}`);
    console.log(
      `  median: kelpa ${fmt(row.kelpaMs)} ms, bare ${fmt(row.bareMs)} ms, ratio ${fmt(row.kelpaMs / row.bareMs, 2)}; ` +
        `memory kelpa ${fmt(row.kelpaTotal)} MiB (UI ${fmt(row.kelpaUi)}, web ${fmt(row.kelpaWeb)}), bare ${fmt(row.bareTotal)} MiB, ratio ${fmt(row.kelpaTotal / row.bareTotal, 2)}`,
    );
  }
} finally {
  rmSync(home.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  rmSync(bareHome.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
}

const table = [
  '| Notes | Kelpa: exec to first cards, median (ms) | Kelpa: every launch, min–max (ms) | Bare page, median (ms) | Bare: every launch (ms) | Ratio | Kelpa page start to cards (ms) | CPU at first cards: UI / web (s) | Longest frame gap (ms) | Kelpa PSS total (MiB) | UI | Web | Bare PSS (MiB) | Ratio | Kelpa PSS settled (MiB) | Settled after the cards (s) | Kelpa PSS after the pointer moved (MiB) |',
  '|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|',
  ...rows.map(
    (r) =>
      `| ${r.size} | ${fmt(r.kelpaMs)} | ${spread(r.kelpaLaunches)} | ${fmt(r.bareMs)} | ${spread(r.bareLaunches)} | ${fmt(r.kelpaMs / r.bareMs, 2)} | ${fmt(r.kelpaPageMs)} | ${fmt(r.uiCpu, 1)} / ${fmt(r.webCpu, 1)} | ${fmt(r.frameGapMs)} | ${fmt(r.kelpaTotal, 1)} | ${fmt(r.kelpaUi, 1)} | ${fmt(r.kelpaWeb, 1)} | ${fmt(r.bareTotal, 1)} | ${fmt(r.kelpaTotal / r.bareTotal, 2)} | ${fmt(r.kelpaTotalLater, 1)} | ${r.settledAfter} | ${fmt(r.kelpaTotalTouched, 1)} |`,
  ),
].join('\n');
const loadAverage = `load average (1 min) during the runs: ${fmt(Math.min(...loads), 1)} to ${fmt(Math.max(...loads), 1)}`;
const drawing = drawModeLine(drawModes.program, drawModes.anchor, 'the bare page');
console.log(`\n${table}\n${loadAverage}\n${drawing}`);
if (results) {
  const cpu = os.cpus()[0]?.model ?? 'unknown CPU';
  writeLatestResults(
    results,
    'Start-up benchmark',
    [
      `${loadAverage[0].toUpperCase()}${loadAverage.slice(1)}.`,
      drawing,
      '',
      table,
      '',
      `Measured ${new Date().toISOString().slice(0, 10)} on ${os.cpus().length} × ${cpu} under Xvfb, median of ${runs} runs after one warm-up run each.`,
      'Kelpa: the real binary on a data folder of realistic notes (web/bench/realisticNotes.ts: about 230 words, 0 to 3 tags,',
      'every note with its search row); time from exec to the painted frame after the notes place showed its first cards;',
      'CPU: what the program\'s own process and its web processes had used by then; the longest frame gap is the largest',
      'over the runs in the 5 s after the first cards. Bare: one WebKitGTK window',
      'showing one page from a custom scheme (bench/startup/bare_startup_page.c), measured alternately in the same run,',
      'drawn the way the program draws on the same display (bench/lib/bare_draw_mode.h). Each launch stands beside the median.',
      'Memory: PSS of each program\'s processes 2 s after its page showed (UI = the program\'s own process, Web = its web',
      'processes; the total adds the network process), and the program\'s total again once it has settled after the rest of',
      'a large list has been read (from 5 s after the first cards, twenty samples a second apart within 1 MiB; the seconds',
      'after the first cards of each run), and once more after the pointer has crossed the window (ten samples within 1 MiB):',
      'an untouched page can keep the garbage of the list\'s read until its collector runs. `bench/startup.sh` reruns it.',
    ].join('\n'),
  );
  console.log(`figures written to ${results}`);
}
