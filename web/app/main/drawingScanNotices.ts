// What the user sees of the start-up backdrop scan: a yellow notice when it halted (the database
// looks empty or replaced) and a red one when quarantined copies disagree.

import { notifications } from '@mantine/notifications';
import type { OrphanScanResult } from '../../domain/drawings/scans';
import { i18n } from '../../locales';

export function showOrphanScanHalted(result: OrphanScanResult | undefined): void {
  if (result?.outcome !== 'halted') return;
  notifications.show({
    color: 'yellow',
    title: i18n.t('drawings.orphanScanHaltedTitle'),
    message: i18n.t('drawings.orphanScanHaltedMessage', { count: result.orphanCount }),
  });
}

export function showQuarantineConflicts(result: OrphanScanResult | undefined): void {
  const conflicts = result?.quarantineConflicts;
  if (conflicts === undefined || conflicts.length === 0) return;
  notifications.show({
    color: 'red',
    title: i18n.t('drawings.quarantineConflictTitle'),
    message: i18n.t('drawings.quarantineConflictMessage', { count: conflicts.length }),
  });
}
