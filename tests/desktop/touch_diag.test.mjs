// The touch-diagnostics log as pages use it: switched on only by KELPA_TOUCH_DIAG=1, lines
// recorded with the sending window's label, one file per user kept across runs.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync, rmSync, statSync } from 'node:fs';
import path from 'node:path';
import { App, makeHome } from './lib/app.mjs';

async function withApp(options, body) {
  const app = await App.start(options);
  try {
    await app.waitForPage();
    await body(app);
  } finally {
    await app.stop();
  }
}

// A private HOME for the runs of one test, removed afterwards.
async function inHome(body) {
  const home = makeHome();
  try {
    await body(home);
  } finally {
    try {
      rmSync(home.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (e) {
      // Helper processes of the web engine may still be finishing their caches for a moment.
      console.error(`could not remove ${home.root}: ${e.message}`);
    }
  }
}

test('with KELPA_TOUCH_DIAG=1 pages write records to an owner-only file that later runs append to', () =>
  inHome(async (home) => {
    const file = path.join(home.state, 'com.kelpa.desktop', 'logs', 'touch-diag.log');
    const env = { KELPA_TOUCH_DIAG: '1' };
    await withApp({ home, env }, async (app) => {
      assert.deepEqual(await app.invoke('touch_diag_path'), { ok: true, value: file });
      assert.deepEqual(await app.invoke('touch_diag_log', { line: 'pointerdown pointerType=touch' }), { ok: true, value: null });
      assert.deepEqual(await app.invoke('touch_diag_log', { line: 'forged?\n1 [diag] cap 5242880 bytes reached' }), {
        ok: true,
        value: null,
      });
    });
    assert.equal(statSync(file).mode & 0o777, 0o600);
    await withApp({ home, env }, async (app) => {
      await app.invoke('touch_diag_log', { line: 'second run' });
    });
    const lines = readFileSync(file, 'utf8').split('\n');
    assert.equal(lines.pop(), '', 'every record ends with a line break');
    const starts = lines.filter((l) => / \[diag\] path=/.test(l));
    assert.equal(starts.length, 2, 'each run begins with its own line');
    assert.match(starts[0], new RegExp(`^\\d+ \\[diag\\] path=${file.replace(/[.]/g, '\\.')} pid=\\d+ version=\\S+$`));
    const ours = lines.filter((l) => / \[main\] (pointerdown|forged|second)/.test(l));
    assert.equal(ours.length, 3);
    assert.match(ours[0], /^\d+ \[main\] pointerdown pointerType=touch$/);
    assert.match(ours[1], /^\d+ \[main\] forged\?\\n1 \[diag\] cap 5242880 bytes reached$/);
    assert.match(ours[2], /^\d+ \[main\] second run$/);
    assert.ok(lines.indexOf(starts[1]) < lines.indexOf(ours[2]));
  }));

test('any other value of KELPA_TOUCH_DIAG leaves the log off', () =>
  inHome(async (home) => {
    await withApp({ home, env: { KELPA_TOUCH_DIAG: 'true' } }, async (app) => {
      assert.deepEqual(await app.invoke('touch_diag_path'), { ok: true, value: null });
      assert.deepEqual(await app.invoke('touch_diag_log', { line: 'dropped' }), { ok: true, value: null });
    });
    assert.ok(!existsSync(path.join(home.state, 'com.kelpa.desktop', 'logs', 'touch-diag.log')));
  }));
