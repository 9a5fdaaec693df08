import { Button } from '@mantine/core';
import { useTranslation } from 'react-i18next';

const BANNER_TEXT = {
  note: 'trashBanner.note',
  drawing: 'trashBanner.drawing',
} as const;

/** Under the header of a note or a drawing in the trash: it cannot be edited until restored. */
export function TrashBanner({ kind, onRestore }: { readonly kind: keyof typeof BANNER_TEXT; readonly onRestore: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="panelStateBanner" data-panel-state-banner="">
      <span>{t(BANNER_TEXT[kind])}</span>
      <Button size="xs" variant="light" onClick={onRestore}>
        {t('actions.restore')}
      </Button>
    </div>
  );
}
