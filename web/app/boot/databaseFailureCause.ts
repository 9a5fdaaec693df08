// The plain words for a start-up that failed on notes.db: what is wrong with the file or its
// folder, and where the daily backups are.

import { defaultBackupsDir } from '../../domain/backup';
import { engineFailureKind, type EngineFailureKind } from '../../domain/database-health';
import { i18n } from '../../locales';
import type { PlatformAdapter } from '../../platform/adapter';
import { failureText, showBootFallbackCause } from './bootFallback';

export interface DataFolders {
  readonly dataDir: string;
  readonly backupsDir: string;
}

const CAUSE_KEYS: Record<EngineFailureKind, string> = {
  notWritable: 'database.bootNotWritable',
  notADatabase: 'database.bootNotADatabase',
  damaged: 'database.bootDamaged',
};

/** The cause and the backups' folder for an engine error about the file; none for any other error. */
export function databaseFailureLines(
  message: string,
  folders: DataFolders,
  translate: (key: string, values: Record<string, string>) => string,
): string[] {
  const kind = engineFailureKind(message);
  if (kind === null) return [];
  return [translate(CAUSE_KEYS[kind], { folder: folders.dataDir }), translate('database.bootBackups', { folder: folders.backupsDir })];
}

/** Adds the cause of a failed boot to the boot fallback when the error is about notes.db. */
export async function explainDatabaseFailure(error: unknown, adapter: PlatformAdapter): Promise<void> {
  const message = failureText(error);
  if (engineFailureKind(message) === null) return;
  try {
    const folders = { dataDir: await adapter.resolveDirectory('AppLocalData'), backupsDir: await defaultBackupsDir(adapter) };
    showBootFallbackCause(databaseFailureLines(message, folders, (key, values) => i18n.t(key, values)));
  } catch (err) {
    console.error('[boot] the folders of a database failure could not be resolved', err);
  }
}
