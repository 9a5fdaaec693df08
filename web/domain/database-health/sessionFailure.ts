// What a page says of an engine error met while the program runs (a write, a search, a list read),
// in the words of its kind: a disk or folder that stopped answering is said to be no damage (a user
// told "malformed" may copy an older backup over a sound file); damage the host's check of the
// file found is said with where the daily backups are and how to restore one; the engine's text
// goes with them as the detail. Any other error is said as its text.

import { engineFailureKind } from './engineFailure';

/** Translates a key with its values (the folder of the backups). */
export type FailureTranslate = (key: string, values?: Record<string, string>) => string;

export interface FailureWords {
  /** A disk or folder that stopped answering, or damage to the file. */
  readonly kind: 'disk' | 'damage';
  /** The plain words. */
  readonly message: string;
  /** The engine's text, copied with the words. */
  readonly detail: string;
}

let backupsFolder: string | null = null;

/** The page learns where the daily backups are as it starts; the words of damage name that folder. */
export function rememberBackupsFolder(folder: string): void {
  backupsFolder = folder;
}

/** The backups folder in words: its path once known, else where it lies. */
function backupsFolderWords(translate: FailureTranslate): string {
  return backupsFolder ?? translate('database.backupsBesideNotes');
}

/** The words of damage, or of a disk that stopped answering (`diskKey`), for the engine's `message`; null for any other error. */
export function databaseFailureWords(translate: FailureTranslate, message: string, diskKey: string): FailureWords | null {
  const kind = engineFailureKind(message);
  if (kind === 'diskRefused' || kind === 'notWritable') return { kind: 'disk', message: translate(diskKey), detail: message };
  if (kind === 'damaged' || kind === 'notADatabase') {
    return { kind: 'damage', message: translate('database.damagedInSession', { folder: backupsFolderWords(translate) }), detail: message };
  }
  return null;
}
