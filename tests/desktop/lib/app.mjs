// Starts the real kelpa binary under WebKitWebDriver with a temporary HOME and XDG folders, and
// calls host commands from its pages through the same wire protocol the pages use.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { homeEnv } from './launch.mjs';
import { HANG_MS } from './wait.mjs';
import { Session } from './webdriver.mjs';
import { searchWindows } from './xsearch.mjs';

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.unref();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

/**
 * The environment of a program whose pages WebKitWebDriver takes screenshots of. On a display whose
 * OpenGL is software (this X server's) the program draws its pages without GL compositing, and
 * WebKitWebDriver's screenshot then waits for a composited frame that never comes; WebKit's own
 * switch keeps the compositor (the program leaves the choice to it when it is set).
 */
export const SCREENSHOT_ENV = { WEBKIT_FORCE_COMPOSITING_MODE: '1' };

export function makeHome() {
  const root = mkdtempSync(path.join(os.tmpdir(), 'kelpa-desktop-'));
  const dirs = {
    root,
    data: path.join(root, 'data'),
    config: path.join(root, 'config'),
    state: path.join(root, 'state'),
    cache: path.join(root, 'cache'),
    runtime: path.join(root, 'runtime'),
  };
  for (const d of Object.values(dirs)) mkdirSync(d, { recursive: true, mode: 0o700 });
  dirs.appData = path.join(dirs.data, 'com.kelpa.desktop');
  dirs.legacy = path.join(dirs.config, 'com.kelpa.desktop');
  return dirs;
}

// A running program: its WebDriver session, its output, and helpers.
export class App {
  static async start({ home = makeHome(), args = [], env = {} } = {}) {
    // Read at each start: a benchmark starts several builds of the program in one run.
    const KELPA_BIN = process.env.KELPA_BIN;
    if (!KELPA_BIN) throw new Error('KELPA_BIN is not set');
    const port = await freePort();
    const driverEnv = homeEnv(home, env);
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env: driverEnv, stdio: ['ignore', 'pipe', 'pipe'] });
    const app = new App(home, driver);
    const base = `http://127.0.0.1:${port}`;
    const end = Date.now() + HANG_MS;
    for (;;) {
      try {
        const res = await fetch(`${base}/status`);
        if (res.ok) break;
      } catch {}
      if (Date.now() > end) throw new Error('WebKitWebDriver did not start');
      await new Promise((r) => setTimeout(r, 50));
    }
    app.session = await Session.create(base, {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary: KELPA_BIN, args: ['--automation', ...args] } },
    });
    await app.session.timeouts({ script: HANG_MS, pageLoad: HANG_MS });
    return app;
  }

  constructor(home, driver) {
    this.home = home;
    this.driver = driver;
    this.stdout = '';
    this.stderr = '';
    driver.stdout.on('data', (d) => (this.stdout += d));
    driver.stderr.on('data', (d) => (this.stderr += d));
  }

  // Waits for the page of the current window to finish booting, well or with its boot fallback
  // (the capture page, which boots nothing, once it has rendered). Answers "ready" or "failed".
  async waitForPage() {
    return this.session.waitFor(
      `const boot = document.documentElement.dataset.kelpaBoot;
       if (boot === 'ready' || boot === 'failed') return boot;
       if (document.querySelector('[data-capture-page]')) return 'ready';
       return document.querySelector('[data-testid=boot-status]')?.textContent === 'loaded' ? 'ready' : null;`,
      { timeoutMs: HANG_MS },
    );
  }

  // Waits for the page of the current window to boot and fails when it showed its boot fallback.
  async waitForBoot() {
    const boot = await this.waitForPage();
    if (boot !== 'ready') {
      const detail = await this.session.execute("return document.getElementById('boot-fallback-detail')?.textContent");
      throw new Error(`the page showed its boot fallback: ${detail}`);
    }
  }

  // Loads the capture page into the current window, keeping its label: a page that boots nothing
  // and reacts to no event, for tests that drive the host's protocol themselves (the main page
  // would open quick notes, read the pending flags and answer close requests on its own).
  async usePassivePage() {
    await this.session.navigate('kelpa://localhost/capture.html');
    await this.waitForPage();
  }

  // Calls a host command from the current window's page; answers {ok, value} or {ok, error}.
  async invoke(cmd, args = {}) {
    const reply = await this.session.executeAsync(
      `const [cmd, args, done] = arguments;
       const id = 1000000 + Math.floor(Math.random() * 1e9);
       const onReply = (e) => {
         const r = JSON.parse(e.detail);
         if (r.id !== id) return;
         document.removeEventListener('kelpa:ipc-reply', onReply);
         done(r);
       };
       document.addEventListener('kelpa:ipc-reply', onReply);
       document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify({ id, cmd, args }) }));`,
      cmd,
      args,
    );
    delete reply.id;
    return reply;
  }

  // Sends a request text as it is (it need not be readable JSON) from the current window's page and
  // answers the reply that carries `id`, or null when none came within `timeoutMs` (within the
  // script time limit WebDriver was given).
  async sendRaw(text, id, timeoutMs = HANG_MS / 2) {
    return this.session.executeAsync(
      `const [text, id, timeoutMs, done] = arguments;
       const timer = setTimeout(() => finish(null), timeoutMs);
       const onReply = (e) => {
         const r = JSON.parse(e.detail);
         if (r.id === id) finish(r);
       };
       const finish = (r) => {
         clearTimeout(timer);
         document.removeEventListener('kelpa:ipc-reply', onReply);
         done(r);
       };
       document.addEventListener('kelpa:ipc-reply', onReply);
       document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: text }));`,
      text,
      id,
      timeoutMs,
    );
  }

  // The X window of this program whose title is `title`, with its geometry and hints.
  xWindow(title = 'Kelpa') {
    const ids = searchWindows(['--onlyvisible', '--name', `^${title}$`]);
    if (ids.length === 0) throw new Error(`no visible window named ${title}`);
    const id = ids[ids.length - 1];
    const info = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
    const num = (re) => Number(info.match(re)?.[1]);
    const props = execFileSync('xprop', ['-id', id], { encoding: 'utf8' });
    return { id, width: num(/Width:\s+(\d+)/), height: num(/Height:\s+(\d+)/), props };
  }

  // The pid of the program WebKitWebDriver started.
  programPid() {
    const out = execFileSync('pgrep', ['-P', String(this.driver.pid), '-x', 'kelpa'], { encoding: 'utf8' }).trim();
    return Number(out.split('\n')[0]);
  }

  // Whether the program's process has ended.
  programEnded() {
    try {
      this.programPid();
      return false;
    } catch {
      return true;
    }
  }

  async stop() {
    try {
      await this.session?.delete();
    } catch (err) {
      // The session was gone: the driver lost the program ("page crash or hang"). What the program
      // printed last says why; the driver is stopped all the same, or the test file never ends.
      let running;
      try {
        running = `the program still runs (pid ${this.programPid()})`;
      } catch {
        running = 'the program has ended';
      }
      console.error(`the WebDriver session could not be ended (${err.message}); ${running}; its output ended with:`);
      console.error(`stdout: ${this.stdout.slice(-4000)}\nstderr: ${this.stderr.slice(-4000)}`);
      throw err;
    } finally {
      this.driver.kill('SIGTERM');
      await new Promise((r) => (this.driver.exitCode !== null ? r() : this.driver.once('exit', r)));
    }
  }

  cleanup() {
    // Helper processes of the web engine may still be finishing their caches for a moment.
    try {
      rmSync(this.home.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    } catch (e) {
      console.error(`could not remove ${this.home.root}: ${e.message}`);
    }
  }
}
