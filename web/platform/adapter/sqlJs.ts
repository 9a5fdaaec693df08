// The platform adapter of the browser development mode: an in-memory database on the SQLite
// WebAssembly build, settings in the page storage, and no host: no windows, files, events or
// capture. Operations that need the host fail with a fixed text; the others answer neutral values.

import type { Database, SqlValue as WasmValue, Sqlite3Static } from '@sqlite.org/sqlite-wasm';
import { readStoredSetting, removeStoredSetting, writeStoredSetting } from './pageStorage';
import { PromiseMutex } from './promiseMutex';
import { loadSqliteModule } from './sqliteModule';
import { bindSqlParams, normaliseRow } from './sqlValues';
import type {
  BaseDirectory,
  CaptureResult,
  CreateDirectoryOptions,
  EventCallback,
  ExecuteResult,
  FileFilter,
  PlatformAdapter,
  Row,
  SqlValue,
  TransactionHandle,
  WindowLabel,
} from './types';

const NOT_OPEN_MESSAGE = 'SqlJsPlatformAdapter: call openDatabase() before issuing queries';
const CLIPBOARD_UNAVAILABLE_MESSAGE = 'writeImageToClipboard: Clipboard API (image write) is not available in this browser';

function unavailable(operation: string): Error {
  return new Error(`${operation} is not available in browser dev mode`);
}

export class SqlJsPlatformAdapter implements PlatformAdapter {
  readonly runtime = 'browser';
  private sqlite: Sqlite3Static | undefined;
  private db: Database | undefined;
  private opening: Promise<void> | undefined;
  private nextHandle = 1;
  private readonly openHandles = new Set<TransactionHandle>();
  private readonly txMutex = new PromiseMutex();
  /** Releases `txMutex` for the transaction that holds it. */
  private releaseTx: (() => void) | null = null;

  // --- database --------------------------------------------------------------------------

  async openDatabase(): Promise<void> {
    this.opening ??= loadSqliteModule().then(
      (sqlite) => {
        const db = new sqlite.oo1.DB(':memory:', 'c');
        // As on the desktop, the schema's references are enforced, the migrations included.
        db.exec('PRAGMA foreign_keys = ON');
        this.sqlite = sqlite;
        this.db = db;
      },
      (err: unknown) => {
        this.opening = undefined;
        throw err;
      },
    );
    await this.opening;
  }

  async execute(sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    return this.run(sql, params);
  }

  async select(sql: string, params: readonly SqlValue[] = []): Promise<Row[]> {
    return this.query(sql, params);
  }

  /** Waits until no other transaction is open (callers queue in call order), then BEGIN. */
  async beginTransaction(): Promise<TransactionHandle> {
    const db = this.database();
    const release = await this.txMutex.lock();
    try {
      db.exec('BEGIN');
    } catch (err) {
      release(); // a BEGIN that failed holds nothing
      throw err;
    }
    const handle = this.nextHandle++;
    this.openHandles.add(handle);
    this.releaseTx = release;
    return handle;
  }

  async executeInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    this.checkHandle(handle);
    return this.run(sql, params);
  }

  async selectInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<Row[]> {
    this.checkHandle(handle);
    return this.query(sql, params);
  }

  /**
   * COMMIT, then the handle is forgotten and the lock released. A COMMIT that fails keeps both:
   * the caller's rollback (which always follows a failed commit) ends the transaction.
   */
  async commitTransaction(handle: TransactionHandle): Promise<void> {
    this.checkHandle(handle);
    this.database().exec('COMMIT');
    this.close(handle);
  }

  async rollbackTransaction(handle: TransactionHandle): Promise<void> {
    this.checkHandle(handle);
    try {
      // After a failed COMMIT SQLite may have ended the transaction itself.
      if (this.inTransaction()) this.database().exec('ROLLBACK');
    } finally {
      this.close(handle);
    }
  }

  private database(): Database {
    if (this.db === undefined) throw new Error(NOT_OPEN_MESSAGE);
    return this.db;
  }

  private inTransaction(): boolean {
    const db = this.database();
    return this.sqlite !== undefined && this.sqlite.capi.sqlite3_get_autocommit(db) === 0;
  }

  private run(sql: string, params: readonly SqlValue[]): ExecuteResult {
    const db = this.database();
    const bind = bindSqlParams(params);
    db.exec(bind.length > 0 ? { sql, bind } : { sql });
    const lastInsertId = Number(this.sqlite?.capi.sqlite3_last_insert_rowid(db) ?? Number.NaN);
    return { rowsAffected: Number(db.changes()), lastInsertId: Number.isFinite(lastInsertId) ? lastInsertId : null };
  }

  private query(sql: string, params: readonly SqlValue[]): Row[] {
    const db = this.database();
    const bind = bindSqlParams(params);
    const rows: Record<string, WasmValue>[] = [];
    db.exec({ sql, ...(bind.length > 0 ? { bind } : {}), rowMode: 'object', resultRows: rows });
    return rows.map(normaliseRow);
  }

  private checkHandle(handle: TransactionHandle): void {
    if (!this.openHandles.has(handle)) {
      throw new Error(`SqlJsPlatformAdapter: unknown or already-closed transaction handle: ${handle}`);
    }
  }

  private close(handle: TransactionHandle): void {
    this.openHandles.delete(handle);
    const release = this.releaseTx;
    this.releaseTx = null;
    release?.();
  }

  // --- events and windows: there is no host ---------------------------------------------------

  async emitEvent(_name: string, _payload: unknown): Promise<void> {}

  onEvent(_name: string, _callback: EventCallback): () => void {
    return () => {};
  }

  currentWindowLabel(): WindowLabel {
    return 'single';
  }

  async focusWindowIfExists(_label: WindowLabel): Promise<boolean> {
    return false;
  }

  async captureMonitor(_outputDir?: string | null): Promise<CaptureResult> {
    throw unavailable('captureMonitor');
  }

  // --- files ------------------------------------------------------------------------------

  async readFile(_path: string): Promise<Uint8Array> {
    throw unavailable('readFile');
  }

  pictureUrl(_path: string): string {
    throw unavailable('pictureUrl');
  }

  async fileExists(_path: string): Promise<boolean> {
    return false;
  }

  async writeFile(_path: string, _bytes: Uint8Array): Promise<void> {
    throw unavailable('writeFile');
  }

  async deleteFile(_path: string): Promise<void> {}

  async renameFile(_from: string, _to: string): Promise<void> {
    throw unavailable('renameFile');
  }

  async listDirectory(_path: string): Promise<string[]> {
    throw unavailable('listDirectory');
  }

  async createDirectory(_path: string, _options?: CreateDirectoryOptions): Promise<void> {
    throw unavailable('createDirectory');
  }

  async resolveDirectory(_directory: BaseDirectory, _path?: string): Promise<string> {
    throw unavailable('resolveDirectory');
  }

  async openFolder(_path: string): Promise<void> {
    throw unavailable('openFolder');
  }

  // --- settings ---------------------------------------------------------------------------

  getSetting(key: string): string | null {
    return readStoredSetting(key);
  }

  setSetting(key: string, value: string): void {
    writeStoredSetting(key, value);
  }

  deleteSetting(key: string): void {
    removeStoredSetting(key);
  }

  // --- clipboard, dialogs, links ------------------------------------------------------------

  async writeImageToClipboard(png: Uint8Array): Promise<void> {
    const clipboard = typeof navigator === 'undefined' ? undefined : navigator.clipboard;
    if (typeof clipboard?.write !== 'function' || typeof ClipboardItem === 'undefined') {
      throw new Error(CLIPBOARD_UNAVAILABLE_MESSAGE);
    }
    const blob = new Blob([png.slice()], { type: 'image/png' });
    await clipboard.write([new ClipboardItem({ 'image/png': blob })]);
  }

  /** No dialog in a browser: the trimmed default path, or "drawing.png" without one. */
  async saveFileDialog(defaultPath?: string | null, _filters?: readonly FileFilter[]): Promise<string | null> {
    const trimmed = (defaultPath ?? '').trim();
    return trimmed === '' ? 'drawing.png' : trimmed;
  }

  async pickDirectory(): Promise<string | null> {
    return null;
  }

  async openExternal(url: string): Promise<void> {
    if (!/^https?:\/\//i.test(url)) throw new Error(`openExternal: refusing non-http(s) URL: ${url}`);
    window.open(url, '_blank', 'noopener,noreferrer');
  }
}
