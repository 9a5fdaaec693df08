// The daily database backup. Once per calendar day the main page asks the database to write a
// compacted, consistent copy of itself into the folder `backups` beside notes.db, and only the
// seven newest copies are kept. The copy is written under a temporary name and renamed only when
// it is complete, so a half-written copy never takes the place of a good one. The statement runs
// through the adapter's plain `execute`, outside any transaction: it reads the database like any
// reader and never holds the write lock, so writers go on while it runs. A damaged database is
// never copied: its copy would push a good one out of the seven.

import type { PlatformAdapter } from '../../platform/adapter/types';
import { databaseProblems, rememberBackupsFolder } from '../database-health';
import { joinPath } from '../paths';

const BACKUP_KEEP = 7;
export const BACKUPS_FOLDER = 'backups';
const BACKUP_COPY_PATTERN = /^backup-\d{4}-\d{2}-\d{2}\.db$/;
const BACKUP_TEMP_PATTERN = /^backup-\d{4}-\d{2}-\d{2}\.tmp$/;

export interface BackupOptions {
  /** Answers the backups folder; the default is `backups` in the application's local data folder. */
  readonly backupsDir?: () => Promise<string>;
  /** The current time; its local date names the copy. */
  readonly now?: () => Date;
  /** Whether the page runs inside the desktop host (default: the adapter's runtime). */
  readonly desktop?: boolean;
}

/** Thrown instead of a copy when the database's check finds damage; the backups stay as they were. */
export class DamagedDatabaseError extends Error {
  constructor(
    /** The folder of the good copies. */
    readonly backupsDir: string,
    /** What the check found, one finding a line. */
    readonly problems: readonly string[],
  ) {
    super(`notes.db is damaged: ${problems.join('; ')}`);
    this.name = 'DamagedDatabaseError';
  }
}

/** The backups folder as the framework's path service resolves it. */
export function defaultBackupsDir(adapter: PlatformAdapter): Promise<string> {
  return adapter.resolveDirectory('AppLocalData', BACKUPS_FOLDER);
}

/**
 * Tells the words of damage met later in the page where the backups are (desktop only; the
 * browser development mode has no folders). Never rejects.
 */
export async function learnBackupsFolder(adapter: PlatformAdapter): Promise<void> {
  if (adapter.runtime !== 'desktop') return;
  try {
    rememberBackupsFolder(await defaultBackupsDir(adapter));
  } catch (err) {
    console.error('[backup] the backups folder could not be resolved', err);
  }
}

function isDesktop(adapter: PlatformAdapter, options: Pick<BackupOptions, 'desktop'>): boolean {
  return options.desktop ?? adapter.runtime === 'desktop';
}

function backupsDirOf(adapter: PlatformAdapter, options: Pick<BackupOptions, 'backupsDir'>): Promise<string> {
  return options.backupsDir === undefined ? defaultBackupsDir(adapter) : options.backupsDir();
}

const two = (n: number): string => String(n).padStart(2, '0');

/** "backup-YYYY-MM-DD.db" for the local date of `date`. */
export function backupFileName(date: Date): string {
  return `backup-${String(date.getFullYear()).padStart(4, '0')}-${two(date.getMonth() + 1)}-${two(date.getDate())}.db`;
}

/** The name a copy is written under until it is complete. */
export function backupTempName(copyName: string): string {
  return copyName.replace(/\.db$/, '.tmp');
}

/** The copies beyond the seven newest (names sort by date), oldest last. */
function copiesToPrune(names: readonly string[], keep: number = BACKUP_KEEP): string[] {
  const copies = [...new Set(names.filter((name) => BACKUP_COPY_PATTERN.test(name)))];
  copies.sort((a, b) => (a < b ? 1 : a > b ? -1 : 0));
  return copies.slice(keep);
}

/**
 * Checks the database, then writes today's copy unless it exists and prunes to seven copies.
 * Leftover temporary files are deleted first; other files in the folder are never touched. A
 * damaged database throws `DamagedDatabaseError` before the folder is touched. Any failure is
 * thrown and leaves the previous copies as they were; a temporary file of a failed run is removed.
 */
export async function backupDatabaseDaily(adapter: PlatformAdapter, options: BackupOptions = {}): Promise<void> {
  if (!isDesktop(adapter, options)) {
    console.info('notes.db backup skipped in browser dev mode (no real file on disk)');
    return;
  }
  const dir = await backupsDirOf(adapter, options);
  const problems = await databaseProblems(adapter);
  if (problems.length > 0) throw new DamagedDatabaseError(dir, problems);
  await adapter.createDirectory(dir, { recursive: true });
  const names = await adapter.listDirectory(dir);

  await Promise.all(
    names.filter((name) => BACKUP_TEMP_PATTERN.test(name)).map((name) => adapter.deleteFile(joinPath(dir, name)).catch(() => undefined)),
  );

  const today = backupFileName((options.now ?? (() => new Date()))());
  if (names.includes(today)) return;

  const tempPath = joinPath(dir, backupTempName(today));
  try {
    await adapter.execute('VACUUM INTO ?', [tempPath]);
    await adapter.renameFile(tempPath, joinPath(dir, today));
  } catch (err) {
    // A partial copy would only wait for the next start's clean-up; remove it now.
    await adapter.deleteFile(tempPath).catch(() => undefined);
    throw err;
  }

  for (const name of copiesToPrune([...names, today])) {
    await adapter.deleteFile(joinPath(dir, name));
  }
}

export interface DailyBackupOptions extends BackupOptions {
  /** Told when the check found the database damaged (no copy was written). */
  readonly onDamaged?: (damage: DamagedDatabaseError) => void;
}

/** The main page's boot step: runs the backup, hands damage to `onDamaged` and only logs any other failure. Never rejects. */
export async function runDailyBackup(adapter: PlatformAdapter, options: DailyBackupOptions = {}): Promise<void> {
  try {
    await backupDatabaseDaily(adapter, options);
  } catch (err) {
    if (!(err instanceof DamagedDatabaseError)) {
      console.error('notes.db backup failed', err);
      return;
    }
    console.error('notes.db is damaged; no backup was written', err.problems);
    options.onDamaged?.(err);
  }
}

/** Creates the backups folder when missing and shows it in the file manager (desktop only). */
export async function openBackupFolder(
  adapter: PlatformAdapter,
  options: Pick<BackupOptions, 'backupsDir' | 'desktop'> = {},
): Promise<void> {
  if (!isDesktop(adapter, options)) return;
  const dir = await backupsDirOf(adapter, options);
  await adapter.createDirectory(dir, { recursive: true });
  await adapter.openFolder(dir);
}
