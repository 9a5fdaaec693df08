// Red notifications for failed user actions: the action's name as title, the error's message, a
// button that copies everything in one block of text, and optionally a detail, a command to run
// and an action button.

import { Button, Group, Stack, Text } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { CommandBlock } from './CommandBlock';
import { CopyIconButton } from './CopyIconButton';
import { detailShown, failureCopyText, messageOf, type FailureAction, type FailureRequest } from './copyText';

export type TranslateFunction = (key: string) => string;

function FailureTitle({ request }: { request: FailureRequest }) {
  const { t } = useTranslation();
  return (
    <Group justify="space-between" wrap="nowrap" gap="xs">
      <span>{request.title}</span>
      <CopyIconButton
        text={failureCopyText(request)}
        label={t('failureNotification.copyError')}
        copiedLabel={t('failureNotification.copied')}
      />
    </Group>
  );
}

function ActionButton({ action }: { action: FailureAction }) {
  const [running, setRunning] = useState(false);
  const run = () => {
    if (running) return;
    setRunning(true);
    Promise.resolve()
      .then(() => action.onClick())
      .catch((err: unknown) => console.error('[notifications] action failed', err))
      .finally(() => setRunning(false));
  };
  return (
    <Button size="xs" variant="filled" disabled={running} onClick={run}>
      {action.label}
    </Button>
  );
}

function FailureBody({ request }: { request: FailureRequest }) {
  return (
    <Stack gap={6} align="flex-start">
      <Text size="sm">{request.message}</Text>
      {detailShown(request.message, request.detail) && (
        <Text size="sm" c="dimmed">
          {request.detail}
        </Text>
      )}
      {request.commandBlock !== undefined && (
        <>
          <Text size="sm">{request.commandBlock.hint}</Text>
          <CommandBlock command={request.commandBlock.command} />
        </>
      )}
      {request.action !== undefined && <ActionButton action={request.action} />}
    </Stack>
  );
}

/** Shows the red failure notification; answers its id. Showing cannot fail. */
export function showFailureNotification(request: FailureRequest): string {
  return notifications.show({
    color: 'red',
    title: <FailureTitle request={request} />,
    message: <FailureBody request={request} />,
    ...(request.autoClose !== undefined ? { autoClose: request.autoClose } : {}),
  });
}

/**
 * The one-call report of a failed user action: logs the console tag and the error, then shows the
 * failure notification titled with the translation of `titleKey` and the error's message.
 */
export function reportFailure(translate: TranslateFunction, consoleTag: string, titleKey: string, error: unknown): string {
  console.error(consoleTag, error);
  return showFailureNotification({ title: translate(titleKey), message: messageOf(error) });
}
