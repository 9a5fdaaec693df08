// The pages' data layer against the real host: `kelpa_sqlhost` runs the program's SQL service, its
// migrations and its transaction bridge (the same C++ code as the desktop program) and speaks the
// host's command protocol as JSON lines. Each start gets its own temporary data folder.
//
//   const host = setUpSqlHost();                  // started and stopped around the file's tests
//   const main = host.adapter();                  // window "main"
//   const other = host.adapter('note-abc');       // a second window of the same program
//   await host.settled();                         // every request of its pages answered
//   await host.sent('main', 'sql.select');        // the page of "main" has sent a select
//
// or, for a host of a single test, `startSqlHost()` ... `await host.stop()`.
//
// A page is the program's own `DesktopPlatformAdapter` over a transport to this host. The database
// commands go to the host process; the other commands the adapter sends are served here, as the
// desktop host answers them (see `localCommands`): files are real files (node:fs), events sent by
// one page reach every page of the same host that listens for the name (the sender included, as on
// the desktop). Settings are one in-memory map per host.

import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as os from 'node:os';
import * as path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { DesktopPlatformAdapter } from '../platform/adapter/desktop';
import type { SettingsStorage } from '../platform/adapter/pageStorage';
import type { EventCallback, WindowLabel } from '../platform/adapter/types';
import type { EventHandler, Unlisten } from '../platform/host/event';
import { HostError, type CommandArgs } from '../platform/host/ipc';
import type { HostTransport } from '../platform/host/transport';
import { LOCAL_COMMANDS, type LocalPlace } from './localCommands';

// From the module's path as text: under a DOM test environment `URL` is the DOM's, which node's
// file-URL conversion does not take.
const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

/** Where the test executable is: `KELPA_SQLHOST`, else the default build folder. */
function sqlHostPath(): string {
  const fromEnv = process.env['KELPA_SQLHOST'];
  if (fromEnv !== undefined && fromEnv !== '') return fromEnv;
  return path.join(repoRoot, 'build', 'tests', 'kelpa_sqlhost');
}

export interface SqlHostOptions {
  /** Apply only the first N migrations (a database that lags behind the program). */
  readonly migrations?: number;
  /** Roll back a transaction idle for this long (the host's default is 20 s). */
  readonly idleTimeoutMs?: number;
  /** SQLite's own wait for a lock another connection holds (the host's default is 5 s). */
  readonly busyTimeoutMs?: number;
  /** How long a request waits for a connection or the write turn (the host's default is 30 s). */
  readonly acquireTimeoutMs?: number;
  /** Use this data folder (kept at stop) instead of a fresh temporary one. */
  readonly dataHome?: string;
}

interface SentEvent {
  readonly name: string;
  readonly payload: unknown;
}

/** A page of a test host: the desktop adapter of one window, its label, and the events it sent, in order. */
export type HostAdapter = DesktopPlatformAdapter & { readonly label: WindowLabel; readonly sentEvents: readonly SentEvent[] };

interface Pending {
  readonly cmd: string;
  readonly resolve: (value: unknown) => void;
  readonly reject: (error: Error) => void;
}

/** One run of the host process. */
class HostProcess {
  private readonly pending = new Map<number, Pending>();
  private lastId = 0;
  private stderr = '';

  /** What the host has written to its standard error so far (its log). */
  get log(): string {
    return this.stderr;
  }
  private hasExited = false;
  readonly exited: Promise<void>;

  constructor(private readonly child: ChildProcessWithoutNullStreams) {
    const lines = createInterface({ input: child.stdout });
    lines.on('line', (line) => this.onLine(line));
    child.stderr.on('data', (chunk: Buffer) => {
      this.stderr += chunk.toString('utf8');
    });
    // A write after the host died fails with EPIPE; the call itself is answered below.
    child.stdin.on('error', () => {});
    this.exited = new Promise((resolve) => {
      child.on('exit', () => {
        this.hasExited = true;
        for (const call of this.pending.values()) {
          call.reject(new Error(`kelpa_sqlhost exited before answering ${call.cmd}: ${this.stderr.trim()}`));
        }
        this.pending.clear();
        resolve();
      });
    });
  }

  request(cmd: string, args: CommandArgs, window: WindowLabel): Promise<unknown> {
    const id = ++this.lastId;
    return new Promise((resolve, reject) => {
      if (this.hasExited) {
        reject(new Error(`kelpa_sqlhost has exited, cannot answer ${cmd}: ${this.stderr.trim()}`));
        return;
      }
      this.pending.set(id, { cmd, resolve, reject });
      this.child.stdin.write(`${JSON.stringify({ id, cmd, args, window })}\n`);
    });
  }

  async end(): Promise<void> {
    this.child.stdin.end();
    await this.exited;
  }

  private onLine(line: string): void {
    let reply: { id?: unknown; ok?: unknown; value?: unknown; error?: unknown };
    try {
      reply = JSON.parse(line);
    } catch {
      return;
    }
    if (typeof reply.id !== 'number') return;
    const call = this.pending.get(reply.id);
    if (call === undefined) return;
    this.pending.delete(reply.id);
    if (reply.ok === true) call.resolve(reply.value ?? null);
    else call.reject(new HostError(call.cmd, typeof reply.error === 'string' ? reply.error : JSON.stringify(reply.error)));
  }
}

interface Subscription {
  readonly window: WindowLabel;
  readonly callback: EventCallback;
}

/** A test host; `start` runs it, `stop` ends it (and removes its temporary data folder). */
export class SqlHost implements LocalPlace {
  /** The page storage every page of this host shares; emptied at each start. */
  readonly settings = new Map<string, string>();
  private process: HostProcess | undefined;
  private home: string | undefined;
  private readonly subscriptions = new Map<string, Set<Subscription>>();
  /** The commands the pages sent and have no answer to yet, by window. */
  private readonly underway = new Set<{ readonly window: WindowLabel; readonly cmd: string }>();
  private whenNoneUnderway: (() => void)[] = [];
  private readonly onSent = new Set<(window: WindowLabel, cmd: string) => void>();
  private readonly storage: SettingsStorage = {
    read: (key) => this.settings.get(key) ?? null,
    write: (key, value) => void this.settings.set(key, value),
    remove: (key) => void this.settings.delete(key),
  };

  constructor(readonly options: SqlHostOptions = {}) {}

  async start(): Promise<void> {
    if (this.process !== undefined) throw new Error('kelpa_sqlhost is running already');
    const exe = sqlHostPath();
    if (!existsSync(exe)) {
      throw new Error(`kelpa_sqlhost not found at ${exe}: build the host first (scripts/build.sh) or set KELPA_SQLHOST`);
    }
    const dataHome = this.options.dataHome ?? (await fs.mkdtemp(path.join(os.tmpdir(), 'kelpa-sqlhost-')));
    const args: string[] = [];
    if (this.options.migrations !== undefined) args.push('--migrations', String(this.options.migrations));
    if (this.options.idleTimeoutMs !== undefined) args.push('--idle-timeout-ms', String(this.options.idleTimeoutMs));
    if (this.options.busyTimeoutMs !== undefined) args.push('--busy-timeout-ms', String(this.options.busyTimeoutMs));
    if (this.options.acquireTimeoutMs !== undefined) args.push('--acquire-timeout-ms', String(this.options.acquireTimeoutMs));
    const child = spawn(exe, args, {
      env: { ...process.env, XDG_DATA_HOME: dataHome, HOME: dataHome },
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    await new Promise<void>((resolve, reject) => {
      child.once('spawn', () => resolve());
      child.once('error', reject);
    });
    this.home = dataHome;
    this.process = new HostProcess(child);
    this.settings.clear();
    this.subscriptions.clear();
  }

  /** Ends the host; nothing when it is not running. */
  async stop(): Promise<void> {
    const running = this.process;
    const home = this.home;
    this.process = undefined;
    if (running === undefined) return;
    await running.end();
    if (this.options.dataHome === undefined && home !== undefined) await fs.rm(home, { recursive: true, force: true });
  }

  /** What the running host process has logged so far. */
  get log(): string {
    return this.process?.log ?? '';
  }

  /** XDG_DATA_HOME of the host process. */
  get dataHome(): string {
    if (this.home === undefined) throw new Error('kelpa_sqlhost has not been started');
    return this.home;
  }

  /** The program's data folder (where notes.db lives). */
  get dataDir(): string {
    return path.join(this.dataHome, 'com.kelpa.desktop');
  }

  get dbPath(): string {
    return path.join(this.dataDir, 'notes.db');
  }

  /** A page of window `label`. */
  adapter(label: WindowLabel = 'main'): HostAdapter {
    const transport = new SqlHostTransport(this, label);
    return Object.assign(new DesktopPlatformAdapter(transport, this.storage), { label, sentEvents: transport.sentEvents });
  }

  /** Sends one command to the host process as the window `window` and resolves with its value. */
  request<T = unknown>(cmd: string, args: CommandArgs = {}, window: WindowLabel = 'main'): Promise<T> {
    if (this.process === undefined) return Promise.reject(new Error(`kelpa_sqlhost is not running, cannot answer ${cmd}`));
    return this.process.request(cmd, args, window) as Promise<T>;
  }

  /** The page of `label` went away: the host rolls back its open transactions. */
  async pageGone(label: WindowLabel): Promise<void> {
    await this.request('sqlhost.page_gone', {}, label);
  }

  /** The commands the pages of `window` (of every window when not given) sent and have no answer to yet. */
  requestsUnderway(window?: WindowLabel): string[] {
    return [...this.underway].filter((call) => window === undefined || call.window === window).map((call) => call.cmd);
  }

  /** Resolves once the page of `window` has sent `cmd` (at once while one is on its way). */
  sent(window: WindowLabel, cmd: string): Promise<void> {
    if (this.requestsUnderway(window).includes(cmd)) return Promise.resolve();
    return new Promise((resolve) => {
      const watch = (from: WindowLabel, sentCmd: string) => {
        if (from !== window || sentCmd !== cmd) return;
        this.onSent.delete(watch);
        resolve();
      };
      this.onSent.add(watch);
    });
  }

  /**
   * Waits until every command the pages sent has its answer and what the answers set going has
   * run as far as its next command: the sign that a page has done all it will do about an event
   * or an action, before a test checks that something did not happen.
   */
  async settled(): Promise<void> {
    for (;;) {
      // One turn of the event loop: the code an answer resumes sends its next command first.
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (this.underway.size === 0) return;
      await new Promise<void>((resolve) => this.whenNoneUnderway.push(resolve));
    }
  }

  /** @internal a command of `window` is on its way until `answer` settles. */
  track<T>(window: WindowLabel, cmd: string, answer: Promise<T>): Promise<T> {
    const call = { window, cmd };
    this.underway.add(call);
    for (const watch of [...this.onSent]) watch(window, cmd);
    const done = () => {
      this.underway.delete(call);
      if (this.underway.size > 0) return;
      for (const resolve of this.whenNoneUnderway.splice(0)) resolve();
    };
    answer.then(done, done);
    return answer;
  }

  /** @internal the host's event relay */
  subscribe(window: WindowLabel, name: string, callback: EventCallback): Unlisten {
    let set = this.subscriptions.get(name);
    if (set === undefined) {
      set = new Set();
      this.subscriptions.set(name, set);
    }
    const entry: Subscription = { window, callback };
    set.add(entry);
    return () => {
      set.delete(entry);
    };
  }

  /**
   * @internal delivers `name` to the pages that listen for it: to those of `only` alone when given,
   * never to those of `except`.
   */
  deliver(name: string, payload: unknown, audience: { only?: WindowLabel; except?: WindowLabel }): void {
    // Payloads cross the host as JSON, so receivers get a copy.
    const text = JSON.stringify(payload ?? null);
    for (const entry of [...(this.subscriptions.get(name) ?? [])]) {
      if (audience.only !== undefined && entry.window !== audience.only) continue;
      if (entry.window === audience.except) continue;
      entry.callback(JSON.parse(text));
    }
  }
}

/** One window's transport to a test host. */
class SqlHostTransport implements HostTransport {
  readonly sentEvents: SentEvent[] = [];

  constructor(
    private readonly host: SqlHost,
    private readonly label: WindowLabel,
  ) {}

  windowLabel(): string {
    return this.label;
  }

  invoke<T = unknown>(cmd: string, args: CommandArgs = {}): Promise<T> {
    return this.host.track(this.label, cmd, this.answer<T>(cmd, args));
  }

  private async answer<T>(cmd: string, args: CommandArgs): Promise<T> {
    switch (cmd) {
      case 'event.emit':
        this.sentEvents.push({ name: String(args['event']), payload: args['payload'] });
        this.host.deliver(String(args['event']), args['payload'], { except: args['exceptSender'] === true ? this.label : undefined });
        return null as T;
      case 'event.emit_to':
        this.host.deliver(String(args['event']), args['payload'], { only: String(args['target']) });
        return null as T;
    }
    const local = LOCAL_COMMANDS[cmd];
    if (local === undefined) return this.host.request<T>(cmd, args, this.label);
    try {
      return (await local(args, this.host)) as T;
    } catch (err) {
      throw err instanceof HostError ? err : new HostError(cmd, err instanceof Error ? err.message : String(err));
    }
  }

  listen(name: string, handler: EventHandler): Unlisten {
    return this.host.subscribe(this.label, name, handler);
  }
}

/** Starts a host with a fresh data folder (or the given one). */
export async function startSqlHost(options: SqlHostOptions = {}): Promise<SqlHost> {
  const host = new SqlHost(options);
  await host.start();
  return host;
}
