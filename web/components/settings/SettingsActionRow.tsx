import { Button } from '@mantine/core';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import { InfoTip } from './InfoTip';

export interface SettingsActionRowProps {
  readonly label: string;
  readonly tooltip: string | null;
  readonly placeholder: string;
  readonly disabled: boolean;
  /** Opens the item's folder; absent outside the desktop build. */
  readonly onOpen?: () => void;
}

/** A button that opens a folder, or, where there are no folders, a hint saying where they are. */
export function SettingsActionRow({ label, tooltip, placeholder, disabled, onOpen }: SettingsActionRowProps) {
  return (
    <>
      {onOpen !== undefined ? (
        <Button
          variant="light"
          color="gray"
          size="xs"
          className="settingsActionButton"
          leftSection={<Icon codePoint={GLYPHS.folderOpen} size="sm" />}
          disabled={disabled}
          onClick={onOpen}
        >
          {label}
        </Button>
      ) : (
        <span className="settingsHint">{placeholder}</span>
      )}
      {tooltip !== null && <InfoTip text={tooltip} />}
    </>
  );
}
