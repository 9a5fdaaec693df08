import { Button } from '@mantine/core';
import { useTranslation } from 'react-i18next';

/** Under the header of a drawing in the Trash: it is shown read-only until restored. */
export function DrawingTrashBanner({ onRestore }: { readonly onRestore: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="panelStateBanner" data-panel-state-banner="">
      <span>{t('trashBanner.drawing')}</span>
      <Button size="xs" variant="light" onClick={onRestore}>
        {t('actions.restore')}
      </Button>
    </div>
  );
}
