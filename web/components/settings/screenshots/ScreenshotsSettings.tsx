import { Button, Text, TextInput, UnstyledButton } from '@mantine/core';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { currentPlatform } from '../../../platform/runtime';
import { Icon, tooltipProps } from '../../../platform/theme';
import { IconButton } from '../../kit/IconButton';
import { GLYPHS } from '../../kit/icons';
import { HotkeySettingField } from '../../shortcuts/HotkeySettingField';
import { InfoTip } from '../InfoTip';
import { ExportPatternDialog } from './ExportPatternDialog';
import { patternPreviewName } from './patternText';
import { useScreenshotsFolder } from './useScreenshotsFolder';
import './screenshots.css';

export interface ScreenshotsSettingsProps {
  readonly editMode: boolean;
  readonly isGnome: boolean;
}

function folderPlaceholder(): string {
  return currentPlatform() === 'windows' ? '%USERPROFILE%\\Pictures\\Screenshots' : '~/Pictures/Screenshots';
}

/** Where screenshot drawings are exported and how their files are named, with the capture shortcut. */
export function ScreenshotsSettings({ editMode, isGnome }: ScreenshotsSettingsProps) {
  const { t } = useTranslation();
  const labelId = useId();
  const folder = useScreenshotsFolder();
  const [dialogOpen, setDialogOpen] = useState(false);
  const showField = editMode || folder.stored === null;
  const changed = folder.fieldText.trim() !== (folder.stored ?? '');
  return (
    <section className="settingsBlock screenshotsBlock" data-settings-section="screenshots">
      <div className="settingsBlockHeader">
        <h3 className="settingsBlockTitle" id={labelId}>
          {t('settings.screenshotsLabel')}
        </h3>
      </div>
      <div className="settingsRow screenshotsFolderRow">
        {showField ? (
          <TextInput
            className="screenshotsFolderField"
            size="xs"
            aria-labelledby={labelId}
            placeholder={folderPlaceholder()}
            value={folder.fieldText}
            onChange={(event) => folder.setFieldText(event.currentTarget.value)}
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
              event.preventDefault();
              folder.apply();
            }}
            rightSectionWidth={changed ? 86 : undefined}
            rightSection={
              changed ? (
                <Button size="compact-xs" onClick={folder.apply} data-screenshots-apply>
                  {t('settings.screenshotsApply')}
                </Button>
              ) : null
            }
            data-screenshots-folder-field
          />
        ) : (
          <UnstyledButton
            {...tooltipProps(folder.stored)}
            className="screenshotsFolderPath"
            aria-labelledby={labelId}
            onClick={folder.open}
            data-screenshots-folder-path
          >
            {folder.stored}
          </UnstyledButton>
        )}
        <IconButton label={t('settings.screenshotsPickFolder')} glyph={GLYPHS.folderOpen} onClick={folder.pick} testId="screenshots-pick" />
        <Button
          size="xs"
          variant="light"
          color="gray"
          leftSection={<Icon codePoint={GLYPHS.openInNew} size="sm" />}
          onClick={folder.open}
          data-screenshots-open
        >
          {t('settings.screenshotsOpenFolder')}
        </Button>
        {(folder.stored !== null || editMode) && (
          <IconButton label={t('settings.screenshotsReset')} glyph={GLYPHS.restartAlt} onClick={folder.reset} testId="screenshots-reset" />
        )}
        <IconButton
          label={t('settings.screenshotsFilenamePatternButton')}
          glyph={GLYPHS.editNote}
          onClick={() => setDialogOpen(true)}
          testId="screenshots-pattern"
        />
        <InfoTip text={t('settings.screenshotsDirHint')} />
      </div>
      <Text size="xs" className="screenshotsPreview" data-screenshots-preview>
        {t('settings.screenshotsFilenamePatternPreviewLabel')} <b>{patternPreviewName(folder.pattern)}</b>
      </Text>
      <div className="screenshotsHotkeyLabel">{t('settings.screenshotsHotkeyLabel')}</div>
      <HotkeySettingField action="capture-screen" label={null} isGnome={isGnome} editMode={editMode} />
      <ExportPatternDialog
        opened={dialogOpen}
        initialPattern={folder.pattern}
        onApply={folder.applyPattern}
        onClose={() => setDialogOpen(false)}
      />
    </section>
  );
}
