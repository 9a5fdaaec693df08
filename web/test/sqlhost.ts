// The pages' data layer against the real host: `kelpa_sqlhost` runs the program's SQL service, its
// migrations and its transaction bridge (the same C++ code as the desktop program) and speaks the
// host's command protocol as JSON lines. Each host gets its own temporary data folder.
//
//   const host = await startSqlHost();            // all six migrations applied
//   const main = host.adapter();                  // window "main"
//   const other = host.adapter('note-abc');       // a second window of the same program
//   ...
//   await host.stop();
//
// The adapters' database calls are the desktop adapter's wire calls (get_db_url, sql.load,
// sql.execute, sql.select, begin_transaction, execute_in_transaction, …). Events sent by one
// adapter reach every adapter of the same host that listens for the name (the sender included, as
// on the desktop); settings are one in-memory map per host; files are real files (node:fs).

import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as os from 'node:os';
import * as path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { readExecuteResult } from '../platform/adapter/desktopDatabase';
import type {
  CaptureResult,
  CreateDirectoryOptions,
  EventCallback,
  ExecuteResult,
  FileFilter,
  PlatformAdapter,
  Row,
  SelectOptions,
  SqlValue,
  TransactionHandle,
  WindowLabel,
} from '../platform/adapter/types';
import { HostError } from '../platform/host/ipc';

const repoRoot = fileURLToPath(new URL('../..', import.meta.url));

/** Where the test executable is: `KELPA_SQLHOST`, else the default build folder. */
export function sqlHostPath(): string {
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
  /** Use this data folder (kept at stop) instead of a fresh temporary one. */
  readonly dataHome?: string;
}

interface Pending {
  readonly cmd: string;
  readonly resolve: (value: unknown) => void;
  readonly reject: (error: Error) => void;
}

export class SqlHost {
  private readonly pending = new Map<number, Pending>();
  private lastId = 0;
  private readonly listeners = new Map<string, Set<EventCallback>>();
  private readonly exited: Promise<void>;
  private stderr = '';
  private urlPromise: Promise<string> | undefined;
  private hasExited = false;
  /** The page storage every adapter of this host shares. */
  readonly settings = new Map<string, string>();

  constructor(
    private readonly child: ChildProcessWithoutNullStreams,
    /** XDG_DATA_HOME of the host process. */
    readonly dataHome: string,
    private readonly ownsDataHome: boolean,
  ) {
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

  /** The program's data folder (where notes.db lives). */
  get dataDir(): string {
    return path.join(this.dataHome, 'com.kelpa.desktop');
  }

  get dbPath(): string {
    return path.join(this.dataDir, 'notes.db');
  }

  /** Sends one host command as the window `window` and resolves with its value. */
  request<T = unknown>(cmd: string, args: Record<string, unknown> = {}, window: WindowLabel = 'main'): Promise<T> {
    const id = ++this.lastId;
    return new Promise<T>((resolve, reject) => {
      if (this.hasExited) {
        reject(new Error(`kelpa_sqlhost has exited, cannot answer ${cmd}: ${this.stderr.trim()}`));
        return;
      }
      this.pending.set(id, { cmd, resolve: resolve as (value: unknown) => void, reject });
      this.child.stdin.write(`${JSON.stringify({ id, cmd, args, window })}\n`);
    });
  }

  /** The database URL, loaded once (the first load applies the migrations). */
  dbUrl(): Promise<string> {
    this.urlPromise ??= (async () => {
      const url = await this.request<string>('get_db_url');
      await this.request('sql.load', { db: url });
      return url;
    })();
    return this.urlPromise;
  }

  /** A page of window `label`. */
  adapter(label: WindowLabel = 'main'): HostAdapter {
    return new HostAdapter(this, label);
  }

  /** The page of `label` went away: the host rolls back its open transactions. */
  async pageGone(label: WindowLabel): Promise<void> {
    await this.request('sqlhost.page_gone', {}, label);
  }

  /** @internal the host's event relay */
  subscribe(name: string, callback: EventCallback): () => void {
    let set = this.listeners.get(name);
    if (set === undefined) {
      set = new Set();
      this.listeners.set(name, set);
    }
    set.add(callback);
    return () => {
      set.delete(callback);
    };
  }

  /** @internal */
  deliver(name: string, payload: unknown): void {
    // Payloads cross the host as JSON, so receivers get a copy.
    const text = JSON.stringify(payload ?? null);
    for (const callback of [...(this.listeners.get(name) ?? [])]) callback(JSON.parse(text));
  }

  async stop(): Promise<void> {
    this.child.stdin.end();
    await this.exited;
    if (this.ownsDataHome) await fs.rm(this.dataHome, { recursive: true, force: true });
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

/** Starts a host with a fresh data folder (or the given one). */
export async function startSqlHost(options: SqlHostOptions = {}): Promise<SqlHost> {
  const exe = sqlHostPath();
  if (!existsSync(exe)) {
    throw new Error(`kelpa_sqlhost not found at ${exe}: build the host first (scripts/build.sh) or set KELPA_SQLHOST`);
  }
  const ownsDataHome = options.dataHome === undefined;
  const dataHome = options.dataHome ?? (await fs.mkdtemp(path.join(os.tmpdir(), 'kelpa-sqlhost-')));
  const args: string[] = [];
  if (options.migrations !== undefined) args.push('--migrations', String(options.migrations));
  if (options.idleTimeoutMs !== undefined) args.push('--idle-timeout-ms', String(options.idleTimeoutMs));
  if (options.busyTimeoutMs !== undefined) args.push('--busy-timeout-ms', String(options.busyTimeoutMs));
  const child = spawn(exe, args, {
    env: { ...process.env, XDG_DATA_HOME: dataHome, HOME: dataHome },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  await new Promise<void>((resolve, reject) => {
    child.once('spawn', () => resolve());
    child.once('error', reject);
  });
  return new SqlHost(child, dataHome, ownsDataHome);
}

/** A page's platform adapter on a `SqlHost`. */
export class HostAdapter implements PlatformAdapter {
  /** Names of events this adapter sent, with their payloads, in order. */
  readonly sentEvents: { name: string; payload: unknown }[] = [];

  constructor(
    readonly host: SqlHost,
    readonly label: WindowLabel,
  ) {}

  private call<T>(cmd: string, args: Record<string, unknown>): Promise<T> {
    return this.host.request<T>(cmd, args, this.label);
  }

  async openDatabase(): Promise<void> {
    await this.host.dbUrl();
  }

  async execute(sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    const db = await this.host.dbUrl();
    return readExecuteResult(await this.call('sql.execute', { db, query: sql, values: params }));
  }

  async select(sql: string, params: readonly SqlValue[] = [], options: SelectOptions = {}): Promise<Row[]> {
    const db = await this.host.dbUrl();
    const args = { db, query: sql, values: params };
    return this.call<Row[]>('sql.select', options.supersede === undefined ? args : { ...args, supersede: options.supersede });
  }

  async beginTransaction(): Promise<TransactionHandle> {
    const db = await this.host.dbUrl();
    return this.call<number>('begin_transaction', { db });
  }

  async executeInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    return readExecuteResult(await this.call('execute_in_transaction', { id: handle, sql, values: params }));
  }

  selectInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<Row[]> {
    return this.call<Row[]>('select_in_transaction', { id: handle, sql, values: params });
  }

  async commitTransaction(handle: TransactionHandle): Promise<void> {
    await this.call('commit_transaction', { id: handle });
  }

  async rollbackTransaction(handle: TransactionHandle): Promise<void> {
    await this.call('rollback_transaction', { id: handle });
  }

  async emitEvent(name: string, payload: unknown): Promise<void> {
    this.sentEvents.push({ name, payload });
    this.host.deliver(name, payload);
  }

  onEvent(name: string, callback: EventCallback): () => void {
    return this.host.subscribe(name, callback);
  }

  currentWindowLabel(): WindowLabel {
    return this.label;
  }

  async focusWindowIfExists(_label: WindowLabel): Promise<boolean> {
    return false;
  }

  async captureMonitor(_outputDir?: string | null): Promise<CaptureResult> {
    throw new Error('captureMonitor is not available in the test host');
  }

  async readFile(file: string): Promise<Uint8Array> {
    return new Uint8Array(await fs.readFile(file));
  }

  async fileExists(file: string): Promise<boolean> {
    return existsSync(file);
  }

  async writeFile(file: string, bytes: Uint8Array): Promise<void> {
    await fs.writeFile(file, bytes);
  }

  /** As on the desktop: a failed removal counts only while the file is still there. */
  async deleteFile(file: string): Promise<void> {
    try {
      await fs.rm(file);
    } catch (err) {
      if (existsSync(file)) throw err;
    }
  }

  async renameFile(from: string, to: string): Promise<void> {
    await fs.rename(from, to);
  }

  /** As on the desktop: the names of the plain files directly in the folder. */
  async listDirectory(dir: string): Promise<string[]> {
    return (await fs.readdir(dir, { withFileTypes: true })).filter((entry) => entry.isFile()).map((entry) => entry.name);
  }

  async createDirectory(dir: string, options?: CreateDirectoryOptions): Promise<void> {
    await fs.mkdir(dir, { recursive: options?.recursive ?? false });
  }

  getSetting(key: string): string | null {
    return this.host.settings.get(key) ?? null;
  }

  setSetting(key: string, value: string): void {
    this.host.settings.set(key, value);
  }

  deleteSetting(key: string): void {
    this.host.settings.delete(key);
  }

  async writeImageToClipboard(_png: Uint8Array): Promise<void> {
    throw new Error('writeImageToClipboard is not available in the test host');
  }

  async saveFileDialog(_defaultPath?: string | null, _filters?: readonly FileFilter[]): Promise<string | null> {
    return null;
  }

  async pickDirectory(): Promise<string | null> {
    return null;
  }

  async openExternal(_url: string): Promise<void> {}
}
