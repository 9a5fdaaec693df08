import { notifications } from '@mantine/notifications';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { exportDrawingFromCard } from '../../feature/drawing-actions';
import { usePlatformAdapter } from '../../platform/adapter';
import { messageOf, showFailureNotification } from '../../platform/notifications';
import { drawingExportOptions } from './drawingExportOptions';

/** Exports a saved drawing through the save dialog, reporting a purged drawing and failures. */
export function useExportDrawingFromCard(): (id: string) => Promise<void> {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  return useCallback(
    async (id) => {
      await exportDrawingFromCard(adapter, id, drawingExportOptions(t), {
        missing: () => notifications.show({ color: 'gray', message: t('drawingPanel.missing') }),
        failed: (error) => showFailureNotification({ title: t('drawingPanel.exportFailedTitle'), message: messageOf(error) }),
      });
    },
    [adapter, t],
  );
}
