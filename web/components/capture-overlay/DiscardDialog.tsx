import { Button, Group, Modal, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';

export type DiscardChoice = 'cancel' | 'discard' | 'save';

export interface DiscardDialogProps {
  readonly opened: boolean;
  readonly count: number;
  readonly onChoose: (choice: DiscardChoice) => void;
}

// A plain fade: the overlay window does not repaint a box that is still being scaled in, so the
// default pop transition left the dialog invisible there until something else redrew the page.
const FADE_ONLY = { transition: 'fade', duration: 120 } as const;

/** Asks before leaving with unsaved annotations; dismissing it is the same as Cancel. */
export function DiscardDialog({ opened, count, onChoose }: DiscardDialogProps) {
  const { t } = useTranslation();
  return (
    <Modal
      opened={opened}
      onClose={() => onChoose('cancel')}
      title={t('capture.discardTitle')}
      centered
      size="auto"
      zIndex={400}
      transitionProps={FADE_ONLY}
      data-portal="true"
    >
      <div data-portal="true" data-discard-dialog="">
        <Text size="sm">{t('capture.discardBody', { count })}</Text>
        <Group justify="flex-end" mt="md" gap="xs">
          <Button variant="default" data-discard-action="cancel" onClick={() => onChoose('cancel')} {...CONFIRM_CANCEL_PROPS}>
            {t('capture.discardCancel')}
          </Button>
          <Button color="red" data-discard-action="discard" onClick={() => onChoose('discard')}>
            {t('capture.discardExit')}
          </Button>
          <Button data-discard-action="save" onClick={() => onChoose('save')}>
            {t('capture.discardSaveAndExit')}
          </Button>
        </Group>
      </div>
    </Modal>
  );
}
