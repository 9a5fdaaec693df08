import { ActionIcon } from '@mantine/core';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { HotkeyAction } from '../../domain/settings-screen';
import { getCaptureScreenCommand, getQuickNoteCommand } from '../../platform/commands';
import { useCopyToClipboard } from '../../platform/notifications';
import { Icon, tooltipProps } from '../../platform/theme';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';
import { CommandPathModal } from './CommandPathModal';
import type { HotkeySettingFieldProps } from './HotkeySettingField';
import './shortcuts.css';

/** The command line that starts the action, for a shortcut bound in the desktop's own settings. */
export function HotkeyCommandField({ action, label, isGnome, leading, settingsItemId }: HotkeySettingFieldProps) {
  const { t } = useTranslation();
  const command = useLaunchCommand(action);
  const row = useCopyToClipboard();
  const dialog = useCopyToClipboard();
  const [pathOpen, setPathOpen] = useState(false);

  const gnomeHint = t('settings.quickNoteTooltipGnome');
  return (
    <div className="hotkeyField" data-hotkey-command={action}>
      {label !== null && <div className="hotkeySubLabel">{label}</div>}
      <div className="hotkeyRow" data-settings-item={settingsItemId}>
        {leading}
        {command === null ? (
          <span className="hotkeyHint">{t('settings.quickNotePlaceholder')}</span>
        ) : (
          <>
            <code className="hotkeyCommand" {...tooltipProps(command)} data-testid="hotkey-command">
              {command}
            </code>
            <IconButton
              label={t('settings.quickNoteShowPath')}
              glyph={GLYPHS.visibility}
              size="sm"
              iconSize="sm"
              onClick={() => setPathOpen(true)}
            />
            <IconButton
              label={t(row.copied ? 'settings.quickNoteCopied' : 'settings.quickNoteCopy')}
              glyph={row.copied ? GLYPHS.check : GLYPHS.contentCopy}
              size="sm"
              iconSize="sm"
              testId="hotkey-command-copy"
              onClick={() => void row.copy(command)}
            />
            {isGnome && (
              <ActionIcon {...tooltipProps(gnomeHint)} variant="subtle" color="gray" size="sm" aria-label={t('settings.quickNoteInfo')}>
                <Icon codePoint={GLYPHS.info} size="sm" />
              </ActionIcon>
            )}
          </>
        )}
      </div>
      {command !== null && (
        <CommandPathModal
          opened={pathOpen}
          onClose={() => setPathOpen(false)}
          title={t(action === 'quick-note' ? 'settings.pathModalTitle' : 'settings.screenshotsHotkeyModalTitle')}
          description={action === 'quick-note' ? (isGnome ? gnomeHint : '') : t('settings.screenshotsHotkeyModalHint')}
          command={command}
          copied={dialog.copied}
          onCopy={() => void dialog.copy(command)}
          closeLabel={t('settings.pathModalClose')}
          copyLabel={t('settings.quickNoteCopy')}
          copiedLabel={t('settings.quickNoteCopied')}
        />
      )}
    </div>
  );
}

function useLaunchCommand(action: HotkeyAction): string | null {
  const [command, setCommand] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    setCommand(null);
    (action === 'quick-note' ? getQuickNoteCommand() : getCaptureScreenCommand()).then(
      (text) => {
        if (live) setCommand(text);
      },
      (err: unknown) => console.error(`[settings] failed to resolve the ${action} command`, err),
    );
    return () => {
      live = false;
    };
  }, [action]);
  return command;
}
