// The body of the "capture saved" notification: what became of the capture, and the action that
// opens the drawing.

import { Button, Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';

export interface CaptureSavedBodyProps {
  readonly text: string;
  readonly onOpen: () => void;
}

export function CaptureSavedBody({ text, onOpen }: CaptureSavedBodyProps) {
  const { t } = useTranslation();
  return (
    <Stack gap={6} align="flex-start">
      <Text size="sm" lineClamp={3} style={{ wordBreak: 'break-word' }} data-capture-saved-text>
        {text}
      </Text>
      <Button size="xs" variant="filled" onClick={onOpen} data-capture-saved-open>
        {t('capture.savedOpenAction')}
      </Button>
    </Stack>
  );
}
