import { Switch } from '@mantine/core';
import { InfoTip } from './InfoTip';

export interface SettingsSwitchRowProps {
  readonly label: string;
  readonly tooltip: string | null;
  readonly checked: boolean;
  readonly disabled: boolean;
  readonly onChange: (on: boolean) => void;
}

export function SettingsSwitchRow({ label, tooltip, checked, disabled, onChange }: SettingsSwitchRowProps) {
  return (
    <>
      <Switch
        className="settingsControl"
        size="sm"
        label={label}
        checked={checked}
        disabled={disabled}
        onChange={(event) => onChange(event.currentTarget.checked)}
      />
      {tooltip !== null && <InfoTip text={tooltip} />}
    </>
  );
}
