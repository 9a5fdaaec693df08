// The default report of a run of failed saves: the red failure notification saying the note could
// not be saved, naming a disk that stopped taking writes in plain words. It may fade: the text stays
// pending, the note's panel shows it is not stored, and the store keeps writing it until it is.

import { reportWriteFailure } from '../../domain/database-health';
import { i18n } from '../../locales/i18n';

const SAVE_FAILED_TITLE_KEY = 'editor.saveFailedTitle';
const STAYS_FOR_UNSTORED_TEXT_KEY = 'editor.openInWindowFailed';

export function notifySaveFailed(_noteId: string, error: unknown): void {
  reportWriteFailure((key, values) => i18n.t(key, values), '[notes] failed to save the note', SAVE_FAILED_TITLE_KEY, error);
}

/** A note asked into a window stays where it is: its text could not be stored. */
export function notifyStaysForUnstoredText(error: unknown): void {
  reportWriteFailure(
    (key, values) => i18n.t(key, values),
    '[notes] the note stays: its text could not be stored before it went to a window',
    STAYS_FOR_UNSTORED_TEXT_KEY,
    error,
  );
}
