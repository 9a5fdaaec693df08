// The platform adapter inside the desktop host: each operation is one host command or one call of
// a framework service, sent over the transport it is made with (the page's own bridge, or a test
// host's). Failures pass to the caller unchanged, except where a method says so.

import { clipboardService, type ClipboardService } from '../host/clipboard';
import { dialogService, type DialogService, type SaveDialogOptions } from '../host/dialog';
import { eventSender, type EventSender } from '../host/event';
import { fileService, type FileService } from '../host/fs';
import { pathService, type BaseDirectory, type PathService } from '../host/path';
import type { HostTransport } from '../host/transport';
import { windowService, type WindowService } from '../host/window';
import { databaseCommands, type DatabaseCommands } from './desktopDatabase';
import { errorMessage } from './errors';
import { recordedLoadFailureMessage } from './loadFailure';
import { pageStorage, type SettingsStorage } from './pageStorage';
import type {
  CaptureResult,
  CreateDirectoryOptions,
  EmitOptions,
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
  readonly runtime = 'desktop';
  /** The database URL, once a load has succeeded. */
  dbUrl: string | null = null;
  /** The one shared load of this adapter; a failed load stays failed for the life of the page. */
  private opening: Promise<string> | undefined;
  private readonly db: DatabaseCommands;
  private readonly events: EventSender;
  private readonly windows: WindowService;
  private readonly fs: FileService;
  private readonly paths: PathService;
  private readonly clipboard: ClipboardService;
  private readonly dialog: DialogService;

  /**
   * `transport` carries the commands and events; `settings` keeps the settings (the page storage
   * every window shares, unless another is given).
   */
  constructor(
    private readonly transport: HostTransport,
    private readonly settings: SettingsStorage = pageStorage,
  ) {
    this.db = databaseCommands(transport);
    this.events = eventSender(transport);
    this.windows = windowService(transport);
    this.fs = fileService(transport);
    this.paths = pathService(transport);
    this.clipboard = clipboardService(transport);
    this.dialog = dialogService(transport);
  }

  // --- database --------------------------------------------------------------------------

  async openDatabase(): Promise<void> {
    await this.loaded();
  }

  async execute(sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    return this.db.executeStatement(await this.loaded(), sql, params);
  }

  async select(sql: string, params: readonly SqlValue[] = [], options: SelectOptions = {}): Promise<Row[]> {
    return this.db.selectRows(await this.loaded(), sql, params, options.supersede);
  }

  async beginTransaction(): Promise<TransactionHandle> {
    return this.db.beginTransaction(await this.loaded());
  }

  // A handle exists only after a successful begin, so these do not wait for the load.
  executeInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<ExecuteResult> {
    return this.db.executeInTransaction(handle, sql, params);
  }

  selectInTransaction(handle: TransactionHandle, sql: string, params: readonly SqlValue[] = []): Promise<Row[]> {
    return this.db.selectInTransaction(handle, sql, params);
  }

  commitTransaction(handle: TransactionHandle): Promise<void> {
    return this.db.commitTransaction(handle);
  }

  rollbackTransaction(handle: TransactionHandle): Promise<void> {
    return this.db.rollbackTransaction(handle);
  }

  private loaded(): Promise<string> {
    this.opening ??= this.load();
    return this.opening;
  }

  private async load(): Promise<string> {
    const url = await this.db.getDbUrl();
    // A failed load earlier in this run (any page's) is final: the migrations are gone by now.
    const recorded = await this.db.getDbLoadFailure();
    if (recorded !== null) throw new Error(recordedLoadFailureMessage(recorded));
    try {
      await this.db.loadDatabase(url);
    } catch (loadError) {
      const message = errorMessage(loadError);
      let first: string;
      try {
        first = await this.db.recordDbLoadFailure(message);
      } catch (recordError) {
        console.error('[platform] the first database load failure could not be recorded:', recordError);
        // The load failure is what the caller meets; the failed record is only logged.
        // eslint-disable-next-line preserve-caught-error
        throw new Error(message, { cause: loadError });
      }
      throw new Error(first, { cause: loadError });
    }
    this.dbUrl = url;
    return url;
  }

  // --- events and windows -----------------------------------------------------------------

  async emitEvent(name: string, payload: unknown, options?: EmitOptions): Promise<void> {
    await this.events.emit(name, payload, options);
  }

  onEvent(name: string, callback: EventCallback): () => void {
    // The host client hands back the unsubscribe at once and honours it even before the host
    // has confirmed the subscription.
    return this.transport.listen(name, callback);
  }

  currentWindowLabel(): WindowLabel {
    return this.transport.windowLabel() ?? 'main';
  }

  async focusWindowIfExists(label: WindowLabel): Promise<boolean> {
    if (!(await this.windows.windowLabels()).includes(label)) return false;
    try {
      await this.windows.unminimize(label);
      await this.windows.setFocus(label);
    } catch (err) {
      // Closed between the lookup and the focus.
      if (errorMessage(err).startsWith('window not found: ')) return false;
      throw err;
    }
    return true;
  }

  captureMonitor(outputDir?: string | null): Promise<CaptureResult> {
    return this.transport.invoke<CaptureResult>('capture_monitor', { monitorId: null, outputDir: outputDir ?? null });
  }

  // --- files ------------------------------------------------------------------------------

  readFile(path: string): Promise<Uint8Array> {
    return this.fs.readFile(path);
  }

  pictureUrl(path: string): string {
    if (!path.startsWith('/')) throw new Error(`pictureUrl: not an absolute path: ${path}`);
    return `/__file${path.split('/').map(encodeURIComponent).join('/')}`;
  }

  fileExists(path: string): Promise<boolean> {
    return this.fs.exists(path);
  }

  writeFile(path: string, bytes: Uint8Array): Promise<void> {
    return this.fs.writeFile(path, bytes);
  }

  /** A failed removal counts only while the file is still there: a missing file deletes fine. */
  async deleteFile(path: string): Promise<void> {
    try {
      await this.fs.remove(path);
    } catch (removeError) {
      let stillThere: boolean;
      try {
        stillThere = await this.fs.exists(path);
      } catch {
        throw removeError;
      }
      if (stillThere) throw removeError;
    }
  }

  renameFile(from: string, to: string): Promise<void> {
    return this.fs.rename(from, to);
  }

  /** The names of the plain files directly in the folder. */
  async listDirectory(path: string): Promise<string[]> {
    return (await this.fs.readDir(path)).filter((entry) => entry.isFile).map((entry) => entry.name);
  }

  createDirectory(path: string, options: CreateDirectoryOptions = {}): Promise<void> {
    return this.fs.mkdir(path, { recursive: options.recursive === true });
  }

  resolveDirectory(directory: BaseDirectory, path?: string): Promise<string> {
    return this.paths.resolveDirectory(directory, path);
  }

  async openFolder(path: string): Promise<void> {
    await this.transport.invoke('open_folder', { path });
  }

  // --- settings ---------------------------------------------------------------------------

  getSetting(key: string): string | null {
    return this.settings.read(key);
  }

  setSetting(key: string, value: string): void {
    this.settings.write(key, value);
  }

  deleteSetting(key: string): void {
    this.settings.remove(key);
  }

  // --- clipboard, dialogs, links ------------------------------------------------------------

  writeImageToClipboard(png: Uint8Array): Promise<void> {
    return this.clipboard.writeImage(png);
  }

  saveFileDialog(defaultPath?: string | null, filters?: readonly FileFilter[]): Promise<string | null> {
    const options: SaveDialogOptions = {};
    if (defaultPath !== undefined && defaultPath !== null) options.defaultPath = defaultPath;
    if (filters !== undefined) options.filters = filters.map((f) => ({ name: f.name, extensions: [...f.extensions] }));
    return this.dialog.save(options);
  }

  async pickDirectory(): Promise<string | null> {
    const picked = await this.dialog.open({ directory: true });
    return typeof picked === 'string' ? picked : null;
  }

  async openExternal(url: string): Promise<void> {
    await this.transport.invoke('open_external', { url });
  }
}
