import { notifications } from '@mantine/notifications';
import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { copyDrawingToClipboard, type CopyDrawingInput } from '../../feature/drawing-actions';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';

/** Copies the drawing as shown to the clipboard as PNG; warns when the backdrop could not be read. */
export function useCopyDrawing(): (input: CopyDrawingInput) => Promise<void> {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  return useCallback(
    async (input) => {
      try {
        const result = await copyDrawingToClipboard(adapter, input);
        if (result.degraded) {
          notifications.show({
            color: 'yellow',
            title: t('drawingPanel.copyDegradedTitle'),
            message: t('drawingPanel.copyDegradedMessage'),
          });
        }
      } catch (error) {
        reportFailure(t, '[drawing-panel] failed to copy the flattened PNG to the clipboard', 'drawingPanel.copyFailedTitle', error);
      }
    },
    [adapter, t],
  );
}
