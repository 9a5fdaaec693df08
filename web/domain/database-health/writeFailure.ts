// The notice of a write of the user's data that failed. A disk or folder that stopped taking
// writes is said in plain words, the engine's text only copied with them: that text ("disk I/O
// error", or pages found malformed when read after it) reads as a damaged database, and a user
// told that may copy an older backup over a sound file.

import type { FailureRequest } from '../../platform/notifications/copyText';
import { messageOf, showFailureNotification } from '../../platform/notifications';
import { engineFailureKind } from './engineFailure';

const DISK_REFUSED_WRITES_KEY = 'database.diskRefusedWrites';

/** The notice of `error` under the title `title`: plain words for a disk that refuses writes (the error's text copied with them), else the error's text. */
function writeFailureRequest(translate: (key: string) => string, title: string, error: unknown): FailureRequest {
  const message = messageOf(error);
  const kind = engineFailureKind(message);
  if (kind === 'diskRefused' || kind === 'notWritable') {
    return { title, message: translate(DISK_REFUSED_WRITES_KEY), copyExtra: message };
  }
  return { title, message };
}

/** Logs the console tag and the error, then shows the red notice of the failed write; answers its id. */
export function reportWriteFailure(translate: (key: string) => string, consoleTag: string, titleKey: string, error: unknown): string {
  console.error(consoleTag, error);
  return showFailureNotification(writeFailureRequest(translate, translate(titleKey), error));
}
