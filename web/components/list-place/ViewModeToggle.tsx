import { UnstyledButton } from '@mantine/core';
import { Icon, tooltipProps } from '../../platform/theme';

interface ViewModeOption<V extends string> {
  readonly value: V;
  readonly glyph: number;
  readonly label: string;
}

export interface ViewModeToggleProps<V extends string> {
  readonly value: V;
  readonly onChange: (value: V) => void;
  readonly options: readonly ViewModeOption<V>[];
  readonly ariaLabel: string;
}

/** Two or more icon buttons of which one is on: how a place shows its items. */
export function ViewModeToggle<V extends string>({ value, onChange, options, ariaLabel }: ViewModeToggleProps<V>) {
  return (
    <div className="viewModeToggle" role="radiogroup" aria-label={ariaLabel}>
      {options.map((option) => (
        <UnstyledButton
          key={option.value}
          {...tooltipProps(option.label)}
          className="viewModeToggleButton"
          role="radio"
          aria-checked={option.value === value}
          aria-label={option.label}
          data-active={option.value === value || undefined}
          data-view-mode-option={option.value}
          onClick={() => onChange(option.value)}
        >
          <Icon codePoint={option.glyph} size="md" filled={option.value === value} />
        </UnstyledButton>
      ))}
    </div>
  );
}
