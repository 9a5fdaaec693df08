// The red notice of a damaged notes.db: the program goes on, no backup was written over the good
// copies, and the notice names their folder so the user can restore one.

import type { DamagedDatabaseError } from '../../domain/backup';
import { i18n } from '../../locales';
import { showFailureNotification } from '../../platform/notifications';

/** The findings shown under the message; the copy button copies them too. */
const SHOWN_FINDINGS = 3;

export function showDamagedDatabase(damage: DamagedDatabaseError): void {
  showFailureNotification({
    title: i18n.t('database.damagedTitle'),
    message: i18n.t('database.damagedMessage', { folder: damage.backupsDir }),
    detail: damage.problems.slice(0, SHOWN_FINDINGS).join('\n'),
    autoClose: false,
  });
}
