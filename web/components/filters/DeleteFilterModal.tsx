import { Button, Group, Modal, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { SavedFilter } from '../../stores/saved-filters-store';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';

export interface DeleteFilterModalProps {
  readonly filter: SavedFilter | null;
  readonly onCancel: () => void;
  readonly onConfirm: (filter: SavedFilter) => void;
}

/** Asks before a saved filter is deleted. */
export function DeleteFilterModal({ filter, onCancel, onConfirm }: DeleteFilterModalProps) {
  const { t } = useTranslation();
  return (
    <Modal opened={filter !== null} onClose={onCancel} title={t('savedFilters.deleteConfirmTitle')} centered data-delete-filter-modal="">
      <Text size="sm" mb="md">
        {t('savedFilters.deleteConfirmBody', { name: filter?.name ?? '' })}
      </Text>
      <Group justify="flex-end" gap="xs">
        <Button variant="default" onClick={onCancel} {...CONFIRM_CANCEL_PROPS}>
          {t('savedFilters.deleteConfirmCancel')}
        </Button>
        <Button color="red" onClick={() => filter !== null && onConfirm(filter)} data-delete-filter-confirm="">
          {t('savedFilters.deleteConfirmConfirm')}
        </Button>
      </Group>
    </Modal>
  );
}
