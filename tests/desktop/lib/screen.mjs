// Known patterns on the test X screen: a small X client (paint_pattern.c, compiled on first use)
// shows an undecorated window filled with pixels the test can compute.
import { spawn } from 'node:child_process';
import { HANG_MS } from './wait.mjs';
import { xClient } from './x_client.mjs';

// The colour of pixel (i, j) of a pattern, as paint_pattern.c paints it: [r, g, b, 255].
export function patternPixel(i, j, seed) {
  return [(i * 7 + seed) % 256, (j * 11 + seed * 3) % 256, (i ^ j) % 256, 255];
}

// Shows the pattern at (x, y); resolves once it is on the screen. stop() removes it.
export function paintPattern({ x, y, width, height, seed }) {
  const child = spawn(xClient('paint_pattern'), [x, y, width, height, seed].map(String), { stdio: ['pipe', 'pipe', 'pipe'] });
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`pattern did not appear: ${err}`)), HANG_MS);
    child.once('exit', (code) => reject(new Error(`paint_pattern exited with ${code}: ${err}`)));
    child.stdout.on('data', (d) => {
      if (!String(d).includes('ready')) return;
      clearTimeout(timer);
      child.removeAllListeners('exit');
      resolve({
        x, y, width, height, seed,
        stop: () => new Promise((r) => {
          child.once('exit', r);
          child.stdin.end();
        }),
      });
    });
  });
}
