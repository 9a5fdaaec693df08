// The platform adapter inside the desktop host: each operation is one host command or one call of
// a framework service. Failures pass to the caller unchanged, except where a method says so.

import * as clipboard from '../host/clipboard';
import * as dialog from '../host/dialog';
import { emit, listen } from '../host/event';
import * as fs from '../host/fs';
import { invoke } from '../host/ipc';
import { currentWindowLabel } from '../host/runtime';
import * as hostWindow from '../host/window';
import * as db from './desktopDatabase';
import { errorMessage } from './errors';
import { recordedLoadFailureMessage } from './loadFailure';
import { readStoredSetting, removeStoredSetting, writeStoredSetting } from './pageStorage';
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
} from './types';

export class DesktopPlatformAdapter implements PlatformAdapter {
  /** The database URL, once a load has succeeded. */
  dbUrl: string | null = null;
  /** The one shared load of this adapter; a failed load stays failed for the life of the page. */
  private opening: Promise<string> | undefined;

  // --- database --------------------------------------------------------------------------

  async openDatabase(): Promise<void> {
    await this.loaded();
  }

  async execute(sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    return db.executeStatement(await this.loaded(), sql, params);
  }

  async select(sql: string, params: readonly SqlValue[] = [], options: SelectOptions = {}): Promise<Row[]> {
    return db.selectRows(await this.loaded(), sql, params, options.supersede);
  }

  async beginTransaction(): Promise<TransactionHandle> {
    return db.beginTransaction(await this.loaded());
  }

  // A handle exists only after a successful begin, so these do not wait for the load.
  executeInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    return db.executeInTransaction(handle, sql, params);
  }

  selectInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<Row[]> {
    return db.selectInTransaction(handle, sql, params);
  }

  commitTransaction(handle: TransactionHandle): Promise<void> {
    return db.commitTransaction(handle);
  }

  rollbackTransaction(handle: TransactionHandle): Promise<void> {
    return db.rollbackTransaction(handle);
  }

  private loaded(): Promise<string> {
    this.opening ??= this.load();
    return this.opening;
  }

  private async load(): Promise<string> {
    const url = await db.getDbUrl();
    // A failed load earlier in this run (any page's) is final: the migrations are gone by now.
    const recorded = await db.getDbLoadFailure();
    if (recorded !== null) throw new Error(recordedLoadFailureMessage(recorded));
    try {
      await db.loadDatabase(url);
    } catch (loadError) {
      const message = errorMessage(loadError);
      let first: string;
      try {
        first = await db.recordDbLoadFailure(message);
      } catch (recordError) {
        console.error('[platform] the first database load failure could not be recorded:', recordError);
        throw new Error(message, { cause: loadError });
      }
      throw new Error(first, { cause: loadError });
    }
    this.dbUrl = url;
    return url;
  }

  // --- events and windows -----------------------------------------------------------------

  async emitEvent(name: string, payload: unknown): Promise<void> {
    await emit(name, payload);
  }

  onEvent(name: string, callback: EventCallback): () => void {
    // The host client hands back the unsubscribe at once and honours it even before the host
    // has confirmed the subscription.
    return listen(name, callback);
  }

  currentWindowLabel(): WindowLabel {
    return currentWindowLabel() ?? 'main';
  }

  async focusWindowIfExists(label: WindowLabel): Promise<boolean> {
    if (!(await hostWindow.windowLabels()).includes(label)) return false;
    try {
      await hostWindow.unminimize(label);
      await hostWindow.setFocus(label);
    } catch (err) {
      // Closed between the lookup and the focus.
      if (errorMessage(err).startsWith('window not found: ')) return false;
      throw err;
    }
    return true;
  }

  captureMonitor(outputDir?: string | null): Promise<CaptureResult> {
    return invoke<CaptureResult>('capture_monitor', { monitorId: null, outputDir: outputDir ?? null });
  }

  // --- files ------------------------------------------------------------------------------

  readFile(path: string): Promise<Uint8Array> {
    return fs.readFile(path);
  }

  fileExists(path: string): Promise<boolean> {
    return fs.exists(path);
  }

  writeFile(path: string, bytes: Uint8Array): Promise<void> {
    return fs.writeFile(path, bytes);
  }

  /** A failed removal counts only while the file is still there: a missing file deletes fine. */
  async deleteFile(path: string): Promise<void> {
    try {
      await fs.remove(path);
    } catch (removeError) {
      let stillThere: boolean;
      try {
        stillThere = await fs.exists(path);
      } catch {
        throw removeError;
      }
      if (stillThere) throw removeError;
    }
  }

  renameFile(from: string, to: string): Promise<void> {
    return fs.rename(from, to);
  }

  /** The names of the plain files directly in the folder. */
  async listDirectory(path: string): Promise<string[]> {
    return (await fs.readDir(path)).filter((entry) => entry.isFile).map((entry) => entry.name);
  }

  createDirectory(path: string, options: CreateDirectoryOptions = {}): Promise<void> {
    return fs.mkdir(path, { recursive: options.recursive === true });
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

  writeImageToClipboard(png: Uint8Array): Promise<void> {
    return clipboard.writeImage(png);
  }

  saveFileDialog(defaultPath?: string | null, filters?: readonly FileFilter[]): Promise<string | null> {
    const options: dialog.SaveDialogOptions = {};
    if (defaultPath !== undefined && defaultPath !== null) options.defaultPath = defaultPath;
    if (filters !== undefined) options.filters = filters.map((f) => ({ name: f.name, extensions: [...f.extensions] }));
    return dialog.save(options);
  }

  async pickDirectory(): Promise<string | null> {
    const picked = await dialog.open({ directory: true });
    return typeof picked === 'string' ? picked : null;
  }

  async openExternal(url: string): Promise<void> {
    await invoke('open_external', { url });
  }
}
