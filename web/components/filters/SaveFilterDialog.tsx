import { Button, Group, Modal, TextInput } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { checkFilterName } from '../../domain/filters';
import { useSavedFiltersStore } from '../../stores/saved-filters-store';

export interface SaveFilterDialogProps {
  readonly opened: boolean;
  readonly onCancel: () => void;
  /** Called with the trimmed name; the dialog stays open until the caller closes it. */
  readonly onConfirm: (name: string) => void;
}

/** Asks the name of a new filter; a name that another filter has in any letter case is refused. */
export function SaveFilterDialog({ opened, onCancel, onConfirm }: SaveFilterDialogProps) {
  const { t } = useTranslation();
  const filters = useSavedFiltersStore((s) => s.savedFilters);
  const [name, setName] = useState('');
  const verdict = checkFilterName(filters, name);
  const confirm = () => {
    if (verdict === 'ok') onConfirm(name.trim());
  };
  return (
    <Modal
      opened={opened}
      onClose={onCancel}
      title={t('search.chips.saveFilterTitle')}
      centered
      size="sm"
      onExitTransitionEnd={() => setName('')}
      data-save-filter-dialog=""
    >
      <TextInput
        data-autofocus
        value={name}
        placeholder={t('search.chips.saveFilterPlaceholder')}
        aria-label={t('search.chips.saveFilterPlaceholder')}
        error={verdict === 'duplicate' ? t('savedFilters.nameDuplicate') : undefined}
        onChange={(event) => setName(event.currentTarget.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            confirm();
          }
        }}
        data-save-filter-name=""
      />
      <Group justify="flex-end" mt="md" gap="xs">
        <Button variant="default" onClick={onCancel}>
          {t('savedFilters.nameModalCancel')}
        </Button>
        <Button onClick={confirm} disabled={verdict !== 'ok'} data-save-filter-confirm="">
          {t('savedFilters.nameModalConfirm')}
        </Button>
      </Group>
    </Modal>
  );
}
