// The processes of a running program, read from /proc: its children (the web engine's helper
// processes) and their memory.
import { readdirSync, readFileSync } from 'node:fs';

function stat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const close = text.lastIndexOf(')');
    return { pid, comm: text.slice(text.indexOf('(') + 1, close), ppid: Number(text.slice(close + 2).split(' ')[1]) };
  } catch {
    return null; // ended meanwhile
  }
}

// Every process below `root`, nearest first, as {pid, comm, ppid}.
export function descendants(root) {
  const procs = readdirSync('/proc')
    .filter((name) => /^\d+$/.test(name))
    .map((name) => stat(Number(name)))
    .filter(Boolean);
  const out = [];
  const queue = [root];
  while (queue.length > 0) {
    const parent = queue.shift();
    for (const p of procs) {
      if (p.ppid === parent) {
        out.push(p);
        queue.push(p.pid);
      }
    }
  }
  return out;
}

// The program's own process under its WebDriver (the driver starts it).
export function programProcess(app) {
  const found = descendants(app.driver.pid).find((p) => p.comm === 'kelpa');
  if (!found) throw new Error('the kelpa process was not found under the driver');
  return found;
}

// The web engine's processes of a program: web content processes and the network process.
export function engineProcesses(pid) {
  const below = descendants(pid);
  return {
    web: below.filter((p) => p.comm.startsWith('WebKitWebProces')),
    network: below.filter((p) => p.comm.startsWith('WebKitNetworkPr')),
  };
}

// Proportional set size in KiB.
export function pssKiB(pid) {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const match = text.match(/^Pss:\s+(\d+) kB/m);
  if (!match) throw new Error(`no Pss line for process ${pid}`);
  return Number(match[1]);
}
