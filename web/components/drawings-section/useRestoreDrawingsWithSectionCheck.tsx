// The one road to restoring drawings (menus, the selection bar, the trash place and the panel):
// while the drawings section is off it first asks to turn the section back on.

import { Text } from '@mantine/core';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { restoreDrawingsWithSectionCheck, type RestoreOutcome } from '../../feature/drawings-runtime';
import { usePlatformAdapter } from '../../platform/adapter';
import { drawingsEnabledSetting } from '../../platform/settings';
import { Icon } from '../../platform/theme';
import { useDrawingsStoreApi } from '../../stores/drawings-store';
import { GLYPHS } from '../kit/icons';
import { confirmModal } from '../kit/confirmModal';

export function useRestoreDrawingsWithSectionCheck(): (ids: readonly string[]) => Promise<RestoreOutcome> {
  const adapter = usePlatformAdapter();
  const store = useDrawingsStoreApi();
  const { t } = useTranslation();
  return useCallback(
    (ids: readonly string[]) =>
      restoreDrawingsWithSectionCheck(
        {
          isDrawingsEnabled: () => drawingsEnabledSetting.get(adapter),
          setDrawingsEnabled: (on) => drawingsEnabledSetting.set(adapter, on),
          restoreDrawings: (list) => store.restoreDrawings(list),
          confirmRestoreAndEnable: (count) =>
            confirmModal({
              title: t('drawingsRestoreEnableConfirm.title'),
              children: (
                <Text size="sm" data-drawings-restore-enable="">
                  {t('drawingsRestoreEnableConfirm.body', { count })}
                </Text>
              ),
              labels: { confirm: t('drawingsRestoreEnableConfirm.confirm'), cancel: t('drawingsRestoreEnableConfirm.cancel') },
              confirmProps: { leftSection: <Icon codePoint={GLYPHS.restore} size="sm" /> },
            }),
        },
        ids,
      ),
    [adapter, store, t],
  );
}
