import { TextInput, UnstyledButton } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';

export interface DeviceNameRowProps {
  readonly name: string;
  readonly editMode: boolean;
  readonly onRename: (name: string) => void;
}

/**
 * The device name; in edit mode pressing it (or its rename button) turns it into a text input.
 * Enter or leaving the input commits; a blank or unchanged name keeps the old one; Escape cancels.
 */
export function DeviceNameRow({ name, editMode, onRename }: DeviceNameRowProps) {
  const { t } = useTranslation();
  const [draft, setDraft] = useState<string | null>(null);

  if (draft !== null && editMode) {
    const finish = (commit: boolean) => {
      const next = draft.trim();
      setDraft(null);
      if (commit && next !== '' && next !== name) onRename(next);
    };
    return (
      <TextInput
        className="settingsDeviceInput"
        size="xs"
        autoFocus
        aria-label={t('settings.deviceName')}
        value={draft}
        error={draft.trim() === '' ? t('settings.deviceNameEmpty') : undefined}
        onChange={(event) => setDraft(event.currentTarget.value)}
        onBlur={() => finish(true)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            finish(true);
          } else if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            finish(false);
          }
        }}
      />
    );
  }
  return (
    <>
      <UnstyledButton
        className="settingsDeviceName"
        disabled={!editMode}
        aria-label={`${t('settings.deviceName')}: ${name}`}
        onClick={() => editMode && setDraft(name)}
      >
        {name}
      </UnstyledButton>
      {editMode && (
        <IconButton label={t('settings.renameDevice')} glyph={GLYPHS.edit} size="sm" iconSize="sm" onClick={() => setDraft(name)} />
      )}
    </>
  );
}
