// The default report of a run of failed saves: the red failure notification saying the note could
// not be saved, naming a disk that stopped taking writes in plain words. It may fade: the text stays
// pending, the note's panel shows it is not stored, and the store keeps writing it until it is.

import { reportWriteFailure } from '../../domain/database-health';
import { i18n } from '../../locales/i18n';

const SAVE_FAILED_TITLE_KEY = 'editor.saveFailedTitle';

export function notifySaveFailed(_noteId: string, error: unknown): void {
  reportWriteFailure((key, values) => i18n.t(key, values), '[notes] failed to save the note', SAVE_FAILED_TITLE_KEY, error);
}
