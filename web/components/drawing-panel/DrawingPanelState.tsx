import { Button } from '@mantine/core';
import { useTranslation } from 'react-i18next';

export type DrawingPanelStatus = 'loading' | 'failed' | 'missing';

/** The canvas area while there is no canvas: loading, the failed open with Retry, or a drawing that is gone. */
export function DrawingPanelState({ status, onRetry }: { readonly status: DrawingPanelStatus; readonly onRetry: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="kelpa-drawing-panelState" data-drawing-panel-state={status}>
      {status === 'failed' && (
        <>
          <span>{t('drawingPanel.loadFailed')}</span>
          <Button size="xs" variant="light" onClick={onRetry}>
            {t('drawingPanel.loadRetry')}
          </Button>
        </>
      )}
      {status === 'missing' && <span>{t('drawingPanel.missing')}</span>}
      {status === 'loading' && <span>{t('drawingPanel.loading')}</span>}
    </div>
  );
}
