// The question about unsaved drawings before tabs close, a tab is replaced or the program quits.
// Closing it any other way than by a button answers "cancel".

import { Button, getDefaultZIndex, Modal, Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { DialogLines, DrawingPrompt } from '../../domain/drawing-close';
import { CONFIRM_CANCEL_PROPS } from '../../platform/theme';
import { ModalActionRow } from '../selection/ModalActionRow';

export interface DrawingCloseDialogProps {
  readonly prompt: DrawingPrompt | null;
  readonly lines: DialogLines | null;
  readonly onAnswer: (promptId: number, answer: string) => void;
}

interface Choice {
  readonly answer: string;
  readonly labelKey: string;
  readonly danger?: boolean;
}

function choicesOf(prompt: DrawingPrompt): Choice[] {
  switch (prompt.kind) {
    case 'exit':
      return [
        { answer: 'discard-all', labelKey: 'drawingClose.discardAll', danger: true },
        { answer: 'save-all', labelKey: 'drawingClose.saveAll' },
      ];
    case 'replace':
      return [
        { answer: 'discard-and-open', labelKey: 'drawingClose.discardAndOpen', danger: true },
        { answer: 'beside', labelKey: 'drawingClose.openBeside' },
        ...(prompt.saveOffered ? [{ answer: 'save-and-open', labelKey: 'drawingClose.saveAndOpen' }] : []),
      ];
    default:
      return [
        { answer: 'discard', labelKey: 'drawingClose.discard', danger: true },
        ...(prompt.saveOffered ? [{ answer: 'save', labelKey: 'drawingClose.saveAndClose' }] : []),
      ];
  }
}

export function DrawingCloseDialog({ prompt, lines, onAnswer }: DrawingCloseDialogProps) {
  const { t } = useTranslation();
  const opened = prompt !== null && lines !== null;
  const kind = prompt?.kind ?? 'close';
  const unsaveableKey = kind === 'exit' ? 'exit' : 'close';
  const choices = prompt === null ? [] : choicesOf(prompt);
  const answer = (value: string) => {
    if (prompt !== null) onAnswer(prompt.id, value);
  };
  return (
    <Modal
      opened={opened}
      onClose={() => answer('cancel')}
      title={t(`drawingClose.${kind}Title`)}
      size="lg"
      centered
      zIndex={getDefaultZIndex('modal') + 1}
    >
      {lines !== null && (
        <Stack gap="xs" data-drawing-close-dialog={kind}>
          <Text size="sm">
            {kind === 'replace'
              ? t('drawingClose.replaceBody', { name: lines.names })
              : t(`drawingClose.${kind}Body`, { names: lines.names })}
          </Text>
          {lines.trashedNames !== '' && (
            <Text size="sm" c="dimmed" data-drawing-close-line="trashed">
              {t(`drawingClose.${unsaveableKey}Unsaveable`, { names: lines.trashedNames })}
            </Text>
          )}
          {lines.missingNames !== '' && (
            <Text size="sm" c="dimmed" data-drawing-close-line="missing">
              {t(`drawingClose.${unsaveableKey}UnsaveableMissing`, { names: lines.missingNames })}
            </Text>
          )}
          <ModalActionRow
            cancel={
              <Button
                variant="subtle"
                color="gray"
                data-drawing-close-answer="cancel"
                onClick={() => answer('cancel')}
                {...CONFIRM_CANCEL_PROPS}
              >
                {t('drawingClose.cancel')}
              </Button>
            }
          >
            {choices.map((choice, index) => (
              <Button
                key={choice.answer}
                data-drawing-close-answer={choice.answer}
                color={choice.danger ? 'red' : undefined}
                variant={index === choices.length - 1 ? 'filled' : choice.danger ? 'light' : 'default'}
                onClick={() => answer(choice.answer)}
              >
                {t(choice.labelKey)}
              </Button>
            ))}
          </ModalActionRow>
        </Stack>
      )}
    </Modal>
  );
}
