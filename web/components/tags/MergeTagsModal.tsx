import { Button, Group, Modal, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { PendingMerge } from '../../stores/tags-store';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';

export interface MergeTagsModalProps {
  readonly pending: PendingMerge | null;
  readonly onCancel: () => void;
  readonly onConfirm: () => void;
}

/** A rename met another tag's name: merge into it, or leave both as they are. */
export function MergeTagsModal({ pending, onCancel, onConfirm }: MergeTagsModalProps) {
  const { t } = useTranslation();
  return (
    <Modal opened={pending !== null} onClose={onCancel} title={t('tags.mergeTitle')} data-merge-tags-modal="">
      <Text size="sm" mb="md">
        {t('tags.mergeBody', { name: pending?.targetTag.name ?? '' })}
      </Text>
      <Group justify="flex-end" gap="xs">
        <Button variant="default" onClick={onCancel} {...CONFIRM_CANCEL_PROPS}>
          {t('tags.mergeCancel')}
        </Button>
        <Button color="red" onClick={onConfirm}>
          {t('tags.mergeConfirm')}
        </Button>
      </Group>
    </Modal>
  );
}
