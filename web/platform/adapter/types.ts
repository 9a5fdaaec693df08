// What every page module reaches the host through: one `PlatformAdapter` per page (the database
// and its transactions, events between windows, window focus, files, settings, the clipboard,
// file dialogs, web links and screen capture). `DesktopPlatformAdapter` forwards to the host,
// `SqlJsPlatformAdapter` serves the browser development mode.

/** A statement parameter. Booleans are bound as 1 or 0. */
export type SqlValue = null | string | number | boolean;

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

export interface PlatformAdapter {
  // Database. The first of openDatabase, execute, select and beginTransaction loads it.
  openDatabase(): Promise<void>;
  execute(sql: string, params?: readonly SqlValue[]): Promise<ExecuteResult>;
  select(sql: string, params?: readonly SqlValue[], options?: SelectOptions): Promise<Row[]>;
  beginTransaction(): Promise<TransactionHandle>;
  executeInTransaction(handle: TransactionHandle, sql: string, params?: readonly SqlValue[]): Promise<ExecuteResult>;
  selectInTransaction(handle: TransactionHandle, sql: string, params?: readonly SqlValue[]): Promise<Row[]>;
  commitTransaction(handle: TransactionHandle): Promise<void>;
  rollbackTransaction(handle: TransactionHandle): Promise<void>;

  // Events between windows.
  emitEvent(name: string, payload: unknown): Promise<void>;
  /** Answers the unsubscribe function at once; the subscription becomes active a moment later. */
  onEvent(name: string, callback: EventCallback): () => void;

  // Windows.
  currentWindowLabel(): WindowLabel;
  focusWindowIfExists(label: WindowLabel): Promise<boolean>;
  captureMonitor(outputDir?: string | null): Promise<CaptureResult>;

  // Files.
  readFile(path: string): Promise<Uint8Array>;
  fileExists(path: string): Promise<boolean>;
  writeFile(path: string, bytes: Uint8Array): Promise<void>;
  deleteFile(path: string): Promise<void>;
  renameFile(from: string, to: string): Promise<void>;
  listDirectory(path: string): Promise<string[]>;
  createDirectory(path: string, options?: CreateDirectoryOptions): Promise<void>;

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
