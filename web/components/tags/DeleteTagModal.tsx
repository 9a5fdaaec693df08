import { Button, Group, Modal, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { deleteQuestion, usageCountsText } from '../../domain/tags';
import type { Tag, TagUsageCounts } from '../../stores/tags-store';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';

export interface DeleteRequest {
  readonly tag: Tag;
  readonly counts: TagUsageCounts;
}

export interface DeleteTagModalProps {
  readonly request: DeleteRequest | null;
  readonly onCancel: () => void;
  readonly onConfirm: (tag: Tag) => void;
  readonly onShowNotes: (tag: Tag) => void;
}

/** The delete question of a tag, worded by where the tag is used. */
export function DeleteTagModal({ request, onCancel, onConfirm, onShowNotes }: DeleteTagModalProps) {
  const { t } = useTranslation();
  const question = request === null ? null : deleteQuestion(request.counts);
  const name = request?.tag.name ?? '';
  let body = '';
  if (request !== null && question !== null) {
    if (question.kind === 'plain') body = t('tags.deleteConfirmBody', { name });
    else if (question.kind === 'trash-only') body = t('tags.deleteConfirmBodyTrashOnly', { name, count: question.trash });
    else body = t('tags.deleteConfirmBodyWithCounts', { name, counts: usageCountsText(request.counts, (key, options) => t(key, options)) });
  }
  return (
    <Modal opened={request !== null} onClose={onCancel} title={t('tags.deleteConfirmTitle')} data-delete-tag-modal="">
      <Text size="sm" mb="md" data-delete-tag-body="">
        {body}
      </Text>
      <Group justify="flex-end" gap="xs">
        <Button variant="default" onClick={onCancel} {...CONFIRM_CANCEL_PROPS}>
          {t('tags.deleteConfirmCancel')}
        </Button>
        {question?.kind === 'with-counts' && question.showNotes && request !== null && (
          <Button variant="light" onClick={() => onShowNotes(request.tag)}>
            {t('tags.deleteConfirmShowNotes')}
          </Button>
        )}
        <Button color="red" onClick={() => request !== null && onConfirm(request.tag)}>
          {t('tags.deleteConfirmConfirm')}
        </Button>
      </Group>
    </Modal>
  );
}
