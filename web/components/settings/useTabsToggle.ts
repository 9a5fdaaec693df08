import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { hiddenTabs } from '../../domain/workspace';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { tabsEnabledSetting } from '../../platform/settings';
import { useNotesStoreApi } from '../../stores/notes-store';
import { confirmModal } from '../kit/confirmModal';

/**
 * The tabs switch of the settings page: turning tabs on first keeps each group's active note as a
 * regular tab; turning them off with tabs behind the active ones asks to collapse them first.
 */
export function useTabsToggle(): (on: boolean) => void {
  const adapter = usePlatformAdapter();
  const store = useNotesStoreApi();
  const { t } = useTranslation();
  return useCallback(
    (on: boolean) => {
      if (on) {
        store.pinActiveNotesInAllGroups();
        tabsEnabledSetting.set(adapter, true);
        return;
      }
      if (hiddenTabs(store.getState().workspace).length === 0) {
        tabsEnabledSetting.set(adapter, false);
        return;
      }
      void confirmModal({
        title: t('collapseTabsConfirm.title'),
        children: t('collapseTabsConfirm.body'),
        labels: { confirm: t('collapseTabsConfirm.confirm'), cancel: t('collapseTabsConfirm.cancel') },
        confirmProps: { color: 'red' },
      }).then(async (confirmed) => {
        if (!confirmed) return;
        try {
          if (await store.collapseTabsToActive()) tabsEnabledSetting.set(adapter, false);
        } catch (err) {
          reportFailure(t, '[tabs] failed to collapse tabs', 'collapseTabsConfirm.failedTitle', err);
        }
      });
    },
    [adapter, store, t],
  );
}
