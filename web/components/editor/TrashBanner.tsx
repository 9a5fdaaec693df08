import { Button } from '@mantine/core';
import { useTranslation } from 'react-i18next';

/** Under the header of a note in the trash: it cannot be edited until restored. */
export function TrashBanner({ onRestore }: { readonly onRestore: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="panelStateBanner" data-panel-state-banner="">
      <span>{t('trashBanner.note')}</span>
      <Button size="xs" variant="light" onClick={onRestore}>
        {t('actions.restore')}
      </Button>
    </div>
  );
}
