// Runs the editor benchmark page (web/bench/editor) in Debian's headless chromium and prints its
// figures beside the bare CodeMirror baseline measured in the same run; with --results, also
// writes them as a Markdown table. Run through bench/editor_parts.sh.
import { writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { chromium } from 'playwright-core';
import { serveStatic } from '../../e2e/server.mjs';

const { values } = parseArgs({ options: { dist: { type: 'string' }, results: { type: 'string' } } });
if (values.dist === undefined) throw new Error('--dist <folder> is required');

const server = await serveStatic(values.dist, { contentSecurityPolicy: "default-src 'self'; style-src 'self' 'unsafe-inline'" });
const browser = await chromium.launch({ executablePath: process.env['KELPA_CHROMIUM'] ?? '/usr/bin/chromium', args: ['--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => document.documentElement.dataset['benchReady'] === '1', null, { timeout: 30_000 });
  const r = await page.evaluate(() => window.kelpaEditorBench.run());
  const ms = (v) => v.toFixed(2);
  const rows = [
    ['open the 1 MB note, to first paint (median of 5)', r.open.kelpa.p50, r.open.bare.p50, null, null],
    ['keystroke on the 200 KB note', r.keystroke.kelpa.p50, r.keystroke.bare.p50, r.keystroke.kelpa.p95, r.keystroke.bare.p95],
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
