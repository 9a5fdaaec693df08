import { NumberInput } from '@mantine/core';
import { useEffect, useState } from 'react';
import type { NumberConfig } from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';
import { useSetting } from '../../platform/settings';
import { InfoTip } from './InfoTip';

export interface SettingsNumberRowProps {
  readonly label: string;
  readonly tooltip: string | null;
  readonly config: NumberConfig;
  readonly disabled: boolean;
}

/**
 * A whole number within the item's bounds; only a value inside them is written. Out-of-range text
 * is clamped when the field is left rather than refused per key: refusing per key would make
 * "12" impossible to type into a field whose minimum is 4 (its first digit alone is below it).
 */
export function SettingsNumberRow({ label, tooltip, config, disabled }: SettingsNumberRowProps) {
  const adapter = usePlatformAdapter();
  const value = useSetting(config.setting);
  const [draft, setDraft] = useState<number | string>(value);
  useEffect(() => setDraft(value), [value]);

  const inRange = (n: number) => Number.isInteger(n) && n >= config.min && n <= config.max;
  return (
    <>
      <span className="settingsLabel">{label}</span>
      <NumberInput
        size="xs"
        aria-label={label}
        value={draft}
        min={config.min}
        max={config.max}
        clampBehavior="none"
        allowNegative={false}
        allowDecimal={false}
        hideControls
        disabled={disabled}
        styles={{ root: { width: config.width, flex: 'none' }, input: { textAlign: 'center', paddingInline: 4 } }}
        onChange={(next) => {
          setDraft(next);
          if (typeof next === 'number' && inRange(next)) config.setting.set(adapter, next);
        }}
        onBlur={() => {
          if (typeof draft === 'number' && !inRange(draft)) {
            const clamped = Math.min(config.max, Math.max(config.min, Math.trunc(draft)));
            config.setting.set(adapter, clamped);
            setDraft(clamped);
          } else if (typeof draft !== 'number') {
            setDraft(value);
          }
        }}
      />
      {tooltip !== null && <InfoTip text={tooltip} />}
    </>
  );
}
