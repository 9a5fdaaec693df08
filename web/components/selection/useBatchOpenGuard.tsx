import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { usePlatformAdapter } from '../../platform/adapter';
import { batchOpenWarningSetting } from '../../platform/settings';
import { confirmModal } from '../kit/confirmModal';

/** Whether opening `count` items at once may go ahead: above the threshold of the settings it asks first. */
export function useBatchOpenGuard(): (count: number) => Promise<boolean> {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  return useCallback(
    async (count: number) => {
      const limit = batchOpenWarningSetting.get(adapter);
      if (count <= limit) return true;
      return confirmModal({
        title: t('batchOpenWarning.title'),
        children: <p className="confirmBody">{t('batchOpenWarning.body', { count, limit })}</p>,
        labels: { confirm: t('batchOpenWarning.confirm'), cancel: t('batchOpenWarning.cancel') },
        confirmProps: { 'data-testid': 'batch-open-confirm' },
        cancelProps: { variant: 'default' },
      });
    },
    [adapter, t],
  );
}
