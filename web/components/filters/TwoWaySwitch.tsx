import { SegmentedControl } from '@mantine/core';

export interface TwoWaySwitchProps<T extends string> {
  readonly value: T;
  readonly options: readonly { readonly value: T; readonly label: string }[];
  readonly onChange: (value: T) => void;
  readonly ariaLabel: string;
  readonly disabled?: boolean;
}

/** A small switch between two (or a few) modes of a row. */
export function TwoWaySwitch<T extends string>({ value, options, onChange, ariaLabel, disabled }: TwoWaySwitchProps<T>) {
  return (
    <SegmentedControl
      className="filterSwitch"
      size="xs"
      radius="xl"
      aria-label={ariaLabel}
      value={value}
      disabled={disabled}
      data={options.map((o) => ({ value: o.value, label: o.label }))}
      onChange={(next) => onChange(next as T)}
    />
  );
}
