// A further X server for tests that need a screen of their own (no window manager, another size).
// The server picks a free display number itself and reports it once it takes connections, so tests
// running side by side never race for a number. Keys do not repeat: a press whose release xdotool
// sends late on a busy machine stays one press.
import { spawn } from 'node:child_process';

/** Starts Xvfb with one screen of `width`x`height`; answers { display, stop }. */
export function startXServer({ width, height }) {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-r'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  let err = '';
  child.stderr.on('data', (d) => (err += d));
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill();
    await exited;
  };
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdio[3].on('data', (d) => {
      out += d;
      const line = out.match(/^(\d+)\n/);
      if (line) resolve({ display: `:${line[1]}`, stop });
    });
    exited.then((code) => reject(new Error(`Xvfb ended with ${code} before it took connections: ${err}`)));
  });
}
