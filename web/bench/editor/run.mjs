// Runs the editor benchmark page (web/bench/editor) in Debian's headless chromium and prints its
// figures beside the bare CodeMirror baseline measured in the same run; with --results, also
// writes them as a Markdown table. With --profile, it instead types 200 keys in the middle and
// near the end of the 1 MB note under the engine's CPU profiler and prints where their time went
// (best on an unminified build: bench/editor_parts.sh --profile); --profile-out <file> also keeps
// the profile for the browser's developer tools. Run through bench/editor_parts.sh.
import { writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { serveStatic } from '../../e2e/server.mjs';

const { values } = parseArgs({
  options: { dist: { type: 'string' }, results: { type: 'string' }, profile: { type: 'boolean' }, 'profile-out': { type: 'string' } },
});
if (values.dist === undefined) throw new Error('--dist <folder> is required');

/** Types into the 1 MB note under the CPU profiler; prints the keystrokes' figures, the functions
 * with the most time of their own, and the editor's modules with the most time in them. */
async function profile(page) {
  const places = [0.5, 0.95];
  await page.evaluate((at) => window.kelpaEditorBench.typeIntoBig(at, 20), places);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  const figures = await page.evaluate((at) => window.kelpaEditorBench.typeIntoBig(at, 100), places);
  const { profile: p } = await cdp.send('Profiler.stop');
  if (values['profile-out'] !== undefined) writeFileSync(path.resolve(values['profile-out']), JSON.stringify(p));
  console.log(`${places.length * 100} keystrokes: p50 ${figures.p50.toFixed(2)} ms, p95 ${figures.p95.toFixed(2)} ms`);
  const byId = new Map(p.nodes.map((node) => [node.id, node]));
  const parent = new Map();
  for (const node of p.nodes) for (const child of node.children ?? []) parent.set(child, node.id);
  const dt = new Map();
  p.samples.forEach((id, i) => dt.set(id, (dt.get(id) ?? 0) + (p.timeDeltas[i + 1] ?? 0) / 1000));
  const name = (node) => {
    const f = node.callFrame;
    return `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber + 1}`;
  };
  const self = new Map();
  const total = new Map();
  for (const [id, ms] of dt) {
    const node = byId.get(id);
    self.set(name(node), (self.get(name(node)) ?? 0) + ms);
    // Each frame's total counts a sample once, however deep it recurses.
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const key = name(byId.get(at));
      if (seen.has(key)) continue;
      seen.add(key);
      total.set(key, (total.get(key) ?? 0) + ms);
    }
  }
  const top = (map, n) =>
    [...map]
      .sort((a, b) => b[1] - a[1])
      .slice(0, n)
      .map(([key, ms]) => `  ${ms.toFixed(1).padStart(8)} ms  ${key}`)
      .join('\n');
  console.log(`self time, top 40:\n${top(self, 40)}`);
  console.log(`total time, top 80:\n${top(total, 80)}`);
}

const server = await serveStatic(values.dist, { contentSecurityPolicy: "default-src 'self'; style-src 'self' 'unsafe-inline'" });
const browser = await chromium.launch({ executablePath: process.env['KELPA_CHROMIUM'] ?? '/usr/bin/chromium', args: ['--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => document.documentElement.dataset['benchReady'] === '1', null, { timeout: 30_000 });
  if (values.profile) {
    await profile(page);
    process.exit(0);
  }
  const r = await page.evaluate(() => window.kelpaEditorBench.run());
  const ms = (v) => v.toFixed(2);
  const rows = [
    ['open the 1 MB note, to first paint (median of 5)', r.open.kelpa.p50, r.open.bare.p50, null, null],
    ['keystroke on the 200 KB note', r.keystroke.kelpa.p50, r.keystroke.bare.p50, r.keystroke.kelpa.p95, r.keystroke.bare.p95],
    ['keystroke on the 1 MB note', r.keystrokeBig.kelpa.p50, r.keystrokeBig.bare.p50, r.keystrokeBig.kelpa.p95, r.keystrokeBig.bare.p95],
    [
      'link completion over 10,000 titles (source)',
      r.completion.kelpa.p50,
      r.completion.bare.p50,
      r.completion.kelpa.p95,
      r.completion.bare.p95,
    ],
    ['"[[" query typed to the list shown', r.completionShown.p50, null, r.completionShown.p95, null],
  ];
  const lines = [
    '# Editor parts benchmark',
    '',
    `Measured ${new Date().toISOString().slice(0, 10)} on ${os.cpus().length} × ${os.cpus()[0]?.model.trim() ?? 'CPU'}, load average ${os.loadavg()[0].toFixed(1)}, in Debian's headless chromium.`,
    `Kelpa: the note editor with its whole extension list (markdown language and decorations, formatting keys, wiki links,`,
    `completion over 10,000 titles). Bare: a CodeMirror view without extensions, on the same texts in the same run.`,
    `The 1 MB note has ${r.bigChars} characters; the 200 KB note ${r.midChars} characters with ${r.midLinks} wiki links and ${r.midTables} tables.`,
    'A keystroke is its transaction plus the layout it forces. `bench/editor_parts.sh` reruns it.',
    '',
    '| Measure | Kelpa p50 (ms) | Bare p50 (ms) | Kelpa p95 (ms) | Bare p95 (ms) |',
    '|---|---:|---:|---:|---:|',
    ...rows.map(
      ([name, a, b, c, d]) =>
        `| ${name} | ${ms(a)} | ${b === null ? '–' : ms(b)} | ${c === null ? '–' : ms(c)} | ${d === null ? '–' : ms(d)} |`,
    ),
    '',
  ];
  console.log(lines.join('\n'));
  if (values.results !== undefined) writeFileSync(path.resolve(values.results), lines.join('\n'));
} finally {
  await browser.close();
  await server.close();
}
