// The notice of a write of the user's data that failed. A disk or folder that stopped taking
// writes is said in plain words, the engine's text only copied with them: that text ("disk I/O
// error", or pages found malformed when read after it) reads as a damaged database, and a user
// told that may copy an older backup over a sound file. Damage the host's check found is said in
// plain words too, with where the backups are; the engine's text shows under them.

import type { FailureRequest } from '../../platform/notifications/copyText';
import { messageOf, showFailureNotification } from '../../platform/notifications';
import { databaseFailureWords, type FailureTranslate } from './sessionFailure';

const DISK_REFUSED_WRITES_KEY = 'database.diskRefusedWrites';

/** The notice of `error` under the title `title`: plain words for a disk that refuses writes or a damaged file, else the error's text. */
function writeFailureRequest(translate: FailureTranslate, title: string, error: unknown): FailureRequest {
  const message = messageOf(error);
  const words = databaseFailureWords(translate, message, DISK_REFUSED_WRITES_KEY);
  if (words === null) return { title, message };
  // A refused write is said again by the next one and fades; damage stays until it is read.
  if (words.kind === 'disk') return { title, message: words.message, copyExtra: words.detail };
  return { title, message: words.message, detail: words.detail, autoClose: false };
}

/** Logs the console tag and the error, then shows the red notice of the failed write; answers its id. */
export function reportWriteFailure(translate: FailureTranslate, consoleTag: string, titleKey: string, error: unknown): string {
  console.error(consoleTag, error);
  return showFailureNotification(writeFailureRequest(translate, translate(titleKey), error));
}
