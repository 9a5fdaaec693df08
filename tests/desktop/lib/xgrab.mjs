// Plays another X client that holds a key combination (lib/grab_key.c, compiled once per run).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

let binary;

function helper() {
  if (!binary) {
    const source = path.join(path.dirname(fileURLToPath(import.meta.url)), 'grab_key.c');
    binary = path.join(mkdtempSync(path.join(os.tmpdir(), 'kelpa-grab-')), 'grab_key');
    execFileSync('cc', ['-O2', '-o', binary, source, '-lX11']);
  }
  return binary;
}

// Grabs `keysym` with the modifiers ("control", "alt", "shift", "super") and answers once the
// server holds the grab; release() lets go and waits for the client to end.
export async function holdCombination(keysym, modifiers) {
  const child = spawn(helper(), [keysym, ...modifiers], { stdio: ['pipe', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => (stderr += d));
  const exited = new Promise((resolve) => child.once('exit', resolve));
  await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      if (out.includes('ready')) resolve();
    });
    exited.then((code) => reject(new Error(`grab_key ended (${code}) before holding the grab: ${stderr}`)));
  });
  return {
    async release() {
      child.stdin.end();
      await exited;
    },
  };
}
