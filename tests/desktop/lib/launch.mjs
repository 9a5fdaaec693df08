// Plain launches of the program, outside WebDriver, with the home (HOME and XDG folders, the
// runtime folder included) of a running App: the way a user or a desktop shortcut starts it again.
import { execFileSync, spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { HANG_MS } from './wait.mjs';
import { searchWindows } from './xsearch.mjs';

export function homeEnv(home, extra = {}) {
  const env = {
    ...process.env,
    HOME: home.root,
    XDG_DATA_HOME: home.data,
    XDG_CONFIG_HOME: home.config,
    XDG_STATE_HOME: home.state,
    XDG_CACHE_HOME: home.cache,
    XDG_RUNTIME_DIR: home.runtime,
    // The GPU shader cache of the web engine is written after its processes end; the tests'
    // homes are removed at that moment.
    MESA_SHADER_CACHE_DISABLE: 'true',
    ...extra,
  };
  for (const [k, v] of Object.entries(env)) if (v === undefined) delete env[k];
  return env;
}

// Starts `kelpa args...`; `display: false` starts it without any display to talk to.
export function launch(home, args = [], { display = true, env = {} } = {}) {
  const extra = display ? env : { DISPLAY: undefined, WAYLAND_DISPLAY: undefined, ...env };
  const child = spawn(process.env.KELPA_BIN, args, { env: homeEnv(home, extra), stdio: ['ignore', 'pipe', 'pipe'] });
  const run = { child, stdout: '', stderr: '', started: Date.now() };
  child.stdout.on('data', (d) => (run.stdout += d));
  child.stderr.on('data', (d) => (run.stderr += d));
  run.exited = new Promise((resolve) =>
    child.once('exit', (code, signal) => resolve({ code, signal, ms: Date.now() - run.started })),
  );
  return run;
}

// Waits for a launch to end; kills it and fails when it is still running after `timeoutMs`.
export async function finished(run, timeoutMs = HANG_MS) {
  let timer;
  const limit = new Promise((resolve) => (timer = setTimeout(() => resolve(null), timeoutMs)));
  const result = await Promise.race([run.exited, limit]);
  clearTimeout(timer);
  if (!result) {
    const seen = stillRunning(run);
    run.child.kill('SIGKILL');
    throw new Error(`kelpa ${run.child.spawnargs.slice(1).join(' ')} did not end within ${timeoutMs} ms\n${seen}`);
  }
  return { ...result, stdout: run.stdout, stderr: run.stderr };
}

// What a launch that did not end was doing: its threads (name, state, where each waits in the
// kernel, and their stacks), its windows, and the end of its output.
function stillRunning(run) {
  const lines = [];
  const pid = run.child.pid;
  try {
    for (const tid of readdirSync(`/proc/${pid}/task`)) {
      const read = (name) => {
        try {
          return readFileSync(`/proc/${pid}/task/${tid}/${name}`, 'utf8').trim();
        } catch {
          return '?';
        }
      };
      const state = /State:\s+(.*)/.exec(read('status'))?.[1] ?? '?';
      lines.push(`thread ${tid} ${read('comm')}: ${state}, waits in ${read('wchan')}`);
    }
  } catch (err) {
    lines.push(`threads not readable: ${err.message}`);
  }
  try {
    // Where each thread is in the program, when gdb is there to say it.
    const stacks = execFileSync('gdb', ['-p', String(pid), '-batch', '-ex', 'thread apply all bt 20'], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
      timeout: 60_000,
    });
    lines.push(stacks.split('\n').filter((l) => /^(Thread|#)/.test(l)).join('\n'));
  } catch {
    lines.push('no stacks (gdb is missing or could not attach)');
  }
  try {
    const ids = searchWindows(['--pid', pid, '--name', '.*']);
    for (const id of ids) {
      const state = /Map State:\s+(\S+)/.exec(execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' }))?.[1];
      lines.push(`window ${id} "${execFileSync('xdotool', ['getwindowname', id], { encoding: 'utf8' }).trim()}" ${state}`);
    }
  } catch {
    lines.push('no window of its own found');
  }
  lines.push(`stdout (end): ${run.stdout.slice(-4000)}`, `stderr (end): ${run.stderr.slice(-4000)}`);
  return lines.join('\n');
}

// A launch that should hand over and end: answers its exit code, output and run time.
export async function secondLaunch(home, args = [], options = {}) {
  return finished(launch(home, args, { display: false, ...options }));
}
