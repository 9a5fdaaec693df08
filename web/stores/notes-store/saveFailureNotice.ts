// The default report of a failed save: the red failure notification saying the note could not be
// saved, naming a disk that stopped taking writes in plain words. The text stays pending and the
// next flush writes it again.

import { reportWriteFailure } from '../../domain/database-health';
import { i18n } from '../../locales/i18n';

const SAVE_FAILED_TITLE_KEY = 'editor.saveFailedTitle';

export function notifySaveFailed(_noteId: string, error: unknown): void {
  reportWriteFailure((key) => i18n.t(key), '[notes] failed to save the note', SAVE_FAILED_TITLE_KEY, error);
}
