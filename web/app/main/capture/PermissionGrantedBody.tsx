// The body of the "permission granted" notification: the message and the action that takes a
// screenshot now.

import { Button, Stack, Text } from '@mantine/core';
import { useTranslation } from 'react-i18next';

export interface PermissionGrantedBodyProps {
  readonly onCapture: () => void;
}

export function PermissionGrantedBody({ onCapture }: PermissionGrantedBodyProps) {
  const { t } = useTranslation();
  return (
    <Stack gap={6} align="flex-start">
      <Text size="sm">{t('capture.permissionGrantedMessage')}</Text>
      <Button size="xs" variant="filled" onClick={onCapture}>
        {t('capture.permissionCaptureAction')}
      </Button>
    </Stack>
  );
}
