import { useTranslation } from 'react-i18next';

/** Under the header of a drawing whose picture file is there but cannot be read. */
export function BackdropUnreadableNotice() {
  const { t } = useTranslation();
  return (
    <div className="panelStateBanner" data-panel-state-banner="" data-backdrop-unreadable="" role="status">
      <span>{t('drawingPanel.backdropUnreadable')}</span>
    </div>
  );
}
