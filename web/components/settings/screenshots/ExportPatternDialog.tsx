import { Button, Group, Modal, Text, TextInput } from '@mantine/core';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DEFAULT_EXPORT_PATTERN, exportNameTokens } from '../../../domain/drawings/export';
import { patternErrorText, patternPreviewName } from './patternText';

export interface ExportPatternDialogProps {
  readonly opened: boolean;
  readonly initialPattern: string;
  readonly onApply: (pattern: string) => void;
  readonly onClose: () => void;
}

/** Edits the file-name pattern of screenshot exports; an invalid pattern cannot be applied. */
export function ExportPatternDialog({ opened, initialPattern, onApply, onClose }: ExportPatternDialogProps) {
  const { t } = useTranslation();
  const [text, setText] = useState(initialPattern);
  useEffect(() => {
    if (opened) setText(initialPattern);
  }, [opened, initialPattern]);
  const error = patternErrorText(text, t);
  return (
    <Modal opened={opened} onClose={onClose} size="sm" centered title={t('settings.screenshotsFilenamePatternModalTitle')}>
      <div className="screenshotsPatternDialog" data-screenshots-pattern-dialog>
        <TextInput
          label={t('settings.screenshotsFilenamePatternLabel')}
          value={text}
          data-autofocus
          error={error}
          onChange={(event) => setText(event.currentTarget.value)}
          data-screenshots-pattern-input
        />
        <Group gap={4} wrap="wrap">
          {exportNameTokens.map((token) => (
            <Button key={token} size="compact-xs" variant="light" color="gray" onClick={() => setText((current) => `${current}{${token}}`)}>
              {token}
            </Button>
          ))}
        </Group>
        {error === null && (
          <Text size="sm" data-screenshots-pattern-example>
            {t('settings.screenshotsFilenamePatternExampleLabel')} <b>{patternPreviewName(text)}</b>
          </Text>
        )}
        <Group justify="flex-end" gap="xs">
          <Button variant="subtle" color="gray" onClick={() => setText(DEFAULT_EXPORT_PATTERN)}>
            {t('settings.screenshotsReset')}
          </Button>
          <Button variant="default" onClick={onClose}>
            {t('settings.screenshotsFilenamePatternCancel')}
          </Button>
          <Button
            disabled={error !== null}
            onClick={() => {
              onApply(text);
              onClose();
            }}
            data-screenshots-pattern-apply
          >
            {t('settings.screenshotsApply')}
          </Button>
        </Group>
      </div>
    </Modal>
  );
}
