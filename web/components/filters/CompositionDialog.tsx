import { Modal } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { SavedFilter } from '../../stores/saved-filters-store';
import { SavedFilterCompositionEditor } from './SavedFilterCompositionEditor';

/** The dialog that holds a saved filter's composition editor. */
export function CompositionDialog({ filter, onClose }: { filter: SavedFilter | null; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <Modal
      opened={filter !== null}
      onClose={onClose}
      title={t('savedFilters.editCompositionTitle', { name: filter?.name ?? '' })}
      size="xl"
      centered
      data-composition-dialog=""
    >
      {filter !== null && <SavedFilterCompositionEditor key={filter.id} filterId={filter.id} onClose={onClose} />}
    </Modal>
  );
}
