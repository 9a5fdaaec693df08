import { SegmentedControl } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { ChoiceConfig } from '../../domain/settings-screen';
import { usePlatformAdapter } from '../../platform/adapter';
import { useSetting } from '../../platform/settings';
import { InfoTip } from './InfoTip';

export interface SettingsChoiceRowProps {
  readonly label: string;
  readonly tooltip: string | null;
  readonly config: ChoiceConfig;
  readonly disabled: boolean;
}

/** The label row and, below it, the options as a full-width segmented control. */
export function SettingsChoiceRow({ label, tooltip, config, disabled }: SettingsChoiceRowProps) {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const value = useSetting(config.setting);
  const known = config.options.map((o) => o.value);
  return (
    <div className="settingsChoice">
      <div className="settingsRowLine">
        <span className="settingsLabel">{label}</span>
        {tooltip !== null && <InfoTip text={tooltip} />}
      </div>
      <SegmentedControl
        fullWidth
        size="xs"
        disabled={disabled}
        value={value}
        data={config.options.map((o) => ({ value: o.value, label: t(o.labelKey) }))}
        onChange={(next) => config.setting.set(adapter, known.includes(next) ? next : (known[0] ?? next))}
      />
    </div>
  );
}
