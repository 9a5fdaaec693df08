// The default report of a failed save: the red failure notification saying the note could not be
// saved, with the error's message. The text stays pending and the next flush writes it again.

import { i18n } from '../../locales/i18n';
import { reportFailure } from '../../platform/notifications/failureNotification';

const SAVE_FAILED_TITLE_KEY = 'editor.saveFailedTitle';

export function notifySaveFailed(_noteId: string, error: unknown): void {
  reportFailure((key) => i18n.t(key), '[notes] failed to save the note', SAVE_FAILED_TITLE_KEY, error);
}
