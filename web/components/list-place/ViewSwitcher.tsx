import { UnstyledButton } from '@mantine/core';
import { Icon } from '../../platform/theme';

interface ViewSwitcherSegment<V extends string> {
  readonly value: V;
  readonly glyph: number;
  readonly label: string;
  readonly count: number;
  readonly disabled: boolean;
}

export interface ViewSwitcherProps<V extends string> {
  readonly value: V;
  readonly onChange: (value: V) => void;
  readonly segments: readonly ViewSwitcherSegment<V>[];
  readonly ariaLabel: string;
}

/** Segments of a place: the current one shows its filled icon and its label, the others their icon and count. */
export function ViewSwitcher<V extends string>({ value, onChange, segments, ariaLabel }: ViewSwitcherProps<V>) {
  return (
    <div className="viewSwitcher" role="radiogroup" aria-label={ariaLabel}>
      {segments.map((segment) => {
        const active = segment.value === value;
        return (
          <UnstyledButton
            key={segment.value}
            className="viewSwitcherSegment"
            role="radio"
            aria-checked={active}
            aria-label={`${segment.label} — ${segment.count}`}
            data-active={active || undefined}
            disabled={segment.disabled && !active}
            onClick={() => {
              if (!active) onChange(segment.value);
            }}
          >
            <Icon codePoint={segment.glyph} size="md" filled={active} />
            {active ? <span className="ladderHideFrom2">{segment.label}</span> : <span className="viewSwitcherCount">{segment.count}</span>}
          </UnstyledButton>
        );
      })}
    </div>
  );
}
