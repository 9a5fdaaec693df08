import { UnstyledButton } from '@mantine/core';
import { Icon } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

export interface SettingsSelectableRowProps {
  readonly label: string;
  readonly glyph?: number;
  readonly selected: boolean;
  readonly disabled: boolean;
  readonly onSelect: () => void;
}

/** One choice among its section's rows: highlighted and checked while selected. */
export function SettingsSelectableRow({ label, glyph, selected, disabled, onSelect }: SettingsSelectableRowProps) {
  return (
    <UnstyledButton
      className="settingsSelectable"
      data-selected={selected || undefined}
      aria-pressed={selected}
      disabled={disabled}
      onClick={onSelect}
    >
      {glyph !== undefined && <Icon codePoint={glyph} size="md" />}
      <span className="settingsSelectableLabel">{label}</span>
      {selected && <Icon codePoint={GLYPHS.check} size="md" className="settingsSelectableCheck" />}
    </UnstyledButton>
  );
}
