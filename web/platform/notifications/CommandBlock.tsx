import { Code, Group } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { CopyIconButton } from './CopyIconButton';

/** A command line in a monospace block with a button that copies exactly the command. */
export function CommandBlock({ command }: { command: string }) {
  const { t } = useTranslation();
  return (
    <Group gap={4} wrap="nowrap" align="flex-start" data-command-block="">
      <Code block style={{ flex: 1, whiteSpace: 'pre-wrap', wordBreak: 'break-all' }}>
        {command}
      </Code>
      <CopyIconButton text={command} label={t('commandBlock.copy')} copiedLabel={t('commandBlock.copied')} size="xs" />
    </Group>
  );
}
