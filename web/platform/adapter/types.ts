// What every page module reaches the host through: one `PlatformAdapter` per page (the database
// and its transactions, events between windows, window focus, files, settings, the clipboard,
// file dialogs, web links and screen capture). `DesktopPlatformAdapter` forwards to the host,
// `SqlJsPlatformAdapter` serves the browser development mode.

import type { BaseDirectory } from '../host/path';
import type { SqlValue } from '../host/sql';

export type { BaseDirectory, SqlValue };

/** One result row: column name to value. */
export type Row = Record<string, null | string | number>;

export interface ExecuteResult {
  /** Rows changed by the statement. */
  readonly rowsAffected: number;
  /** Row id of the last insert, or null when there is none. */
  readonly lastInsertId: number | null;
}

/** A positive integer naming an open transaction. */
export type TransactionHandle = number;

/** "main", "capture", "note-<id>", "drawing-<id>"; "single" in the browser development mode. */
export type WindowLabel = string;

export interface CaptureResult {
  readonly path: string;
  readonly width: number;
  readonly height: number;
}

export interface FileFilter {
  readonly name: string;
  readonly extensions: readonly string[];
}

export interface CreateDirectoryOptions {
  /** Create missing parents and accept an existing folder (default false). */
  readonly recursive?: boolean;
}

export type EventCallback = (payload: unknown) => void;

export interface SelectOptions {
  /**
   * A key for the query's purpose (such as the notes search of this page). A newer query of the
   * same page under the same key supersedes this one: the desktop host stops it if it still waits
   * or runs, and it rejects with an error that `isSupersededError` recognises. The browser
   * development mode runs one query at a time and ignores the key.
   */
  readonly supersede?: string;
}

/** Statements on the database outside any transaction, each on whichever connection is free. */
export interface SqlStatements {
  execute(sql: string, params?: readonly SqlValue[]): Promise<ExecuteResult>;
  select(sql: string, params?: readonly SqlValue[], options?: SelectOptions): Promise<Row[]>;
}

/** The host's transactions: statements that commit or roll back together. */
export interface SqlTransactions {
  beginTransaction(): Promise<TransactionHandle>;
  executeInTransaction(handle: TransactionHandle, sql: string, params?: readonly SqlValue[]): Promise<ExecuteResult>;
  selectInTransaction(handle: TransactionHandle, sql: string, params?: readonly SqlValue[]): Promise<Row[]>;
  commitTransaction(handle: TransactionHandle): Promise<void>;
  rollbackTransaction(handle: TransactionHandle): Promise<void>;
}

/** How an event is sent. */
export interface EmitOptions {
  /** The sending window does not receive it (it has done what the event tells already). */
  readonly exceptSender?: boolean;
}

/** Events between the program's windows. */
interface WindowEvents {
  emitEvent(name: string, payload: unknown, options?: EmitOptions): Promise<void>;
  /** Answers the unsubscribe function at once; the subscription becomes active a moment later. */
  onEvent(name: string, callback: EventCallback): () => void;
}

/** The window the page runs in. */
interface WindowIdentity {
  currentWindowLabel(): WindowLabel;
}

/** What change events travel on: events between windows, and the label that marks this window's own. */
export type WindowEventChannel = WindowEvents & WindowIdentity;

/** What a write of the data layer uses: a transaction, then the change events it sends as this window. */
export type TransactionAccess = SqlTransactions & WindowEventChannel;

/** What a repository uses: plain statements, and transactions with their change events. */
export type DataAccess = SqlStatements & TransactionAccess;

export interface PlatformAdapter extends SqlStatements, SqlTransactions, WindowEvents, WindowIdentity {
  /** "desktop" inside the host; "browser" in the browser development mode, which has no files on disk. */
  readonly runtime: 'desktop' | 'browser';

  // Database. The first of openDatabase, execute, select and beginTransaction loads it.
  openDatabase(): Promise<void>;

  // Windows.
  focusWindowIfExists(label: WindowLabel): Promise<boolean>;
  captureMonitor(outputDir?: string | null): Promise<CaptureResult>;

  // Files and folders.
  readFile(path: string): Promise<Uint8Array>;
  /**
   * A URL the page's engine loads the picture at `path` from itself (no bytes through the bridge);
   * the host serves it only to a window that may read files, from the folders it may read.
   */
  pictureUrl(path: string): string;
  fileExists(path: string): Promise<boolean>;
  writeFile(path: string, bytes: Uint8Array): Promise<void>;
  deleteFile(path: string): Promise<void>;
  renameFile(from: string, to: string): Promise<void>;
  listDirectory(path: string): Promise<string[]>;
  createDirectory(path: string, options?: CreateDirectoryOptions): Promise<void>;
  /** The absolute path of one of the program's folders, joined with `path` when given. */
  resolveDirectory(directory: BaseDirectory, path?: string): Promise<string>;
  /** Shows the folder in the file manager. */
  openFolder(path: string): Promise<void>;

  // Settings: the page storage shared by every window. Synchronous.
  getSetting(key: string): string | null;
  setSetting(key: string, value: string): void;
  deleteSetting(key: string): void;

  // Clipboard, dialogs, links.
  writeImageToClipboard(png: Uint8Array): Promise<void>;
  saveFileDialog(defaultPath?: string | null, filters?: readonly FileFilter[]): Promise<string | null>;
  pickDirectory(): Promise<string | null>;
  openExternal(url: string): Promise<void>;
}
