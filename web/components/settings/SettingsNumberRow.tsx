import { NumberInput } from '@mantine/core';
import { useSetting } from '../../platform/settings';
import { usePlatformAdapter } from '../../platform/adapter';
import type { NumberConfig } from '../../domain/settings-screen';
import { InfoTip } from './InfoTip';

export interface SettingsNumberRowProps {
  readonly label: string;
  readonly tooltip: string | null;
  readonly config: NumberConfig;
  readonly disabled: boolean;
}

/** A whole number within the item's bounds; only a value inside them is written. */
export function SettingsNumberRow({ label, tooltip, config, disabled }: SettingsNumberRowProps) {
  const adapter = usePlatformAdapter();
  const value = useSetting(config.setting);
  return (
    <>
      <span className="settingsLabel">{label}</span>
      <NumberInput
        size="xs"
        aria-label={label}
        value={value}
        min={config.min}
        max={config.max}
        clampBehavior="strict"
        allowNegative={false}
        allowDecimal={false}
        hideControls
        disabled={disabled}
        styles={{ root: { width: config.width, flex: 'none' }, input: { textAlign: 'center', paddingInline: 4 } }}
        onChange={(next) => {
          if (typeof next === 'number' && Number.isInteger(next) && next >= config.min && next <= config.max)
            config.setting.set(adapter, next);
        }}
      />
      {tooltip !== null && <InfoTip text={tooltip} />}
    </>
  );
}
