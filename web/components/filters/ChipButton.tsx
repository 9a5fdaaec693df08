import { UnstyledButton } from '@mantine/core';
import type { ReactNode, Ref } from 'react';
import { tooltipProps } from '../../platform/theme';

export interface ChipButtonProps {
  readonly label: ReactNode;
  /** The accessible name when the label is not text. */
  readonly ariaLabel?: string;
  readonly selected: boolean;
  readonly disabled?: boolean;
  /** Shown as a badge; null hides it (no counts known). */
  readonly count?: number | null;
  /** Drawn with the keyboard highlight. */
  readonly focused?: boolean;
  readonly title?: string;
  readonly className?: string;
  readonly onClick: () => void;
  readonly chipRef?: Ref<HTMLButtonElement>;
  readonly data?: Record<`data-${string}`, string | undefined>;
}

/** A pill of the chips panel: pressed while selected, with an optional count badge. */
export function ChipButton({
  label,
  ariaLabel,
  selected,
  disabled = false,
  count = null,
  focused,
  title,
  className,
  onClick,
  chipRef,
  data,
}: ChipButtonProps) {
  return (
    <UnstyledButton
      ref={chipRef}
      className={className ? `filterChip ${className}` : 'filterChip'}
      aria-pressed={selected}
      aria-label={ariaLabel}
      aria-disabled={disabled || undefined}
      data-disabled={disabled || undefined}
      data-focused={focused || undefined}
      {...tooltipProps(title)}
      tabIndex={-1}
      onMouseDown={(event) => event.preventDefault()}
      onClick={() => {
        if (!disabled) onClick();
      }}
      {...data}
    >
      <span className="filterChipLabel">{label}</span>
      {count !== null && (
        <span
          className="filterChipCount"
          data-dict-count={count}
          data-selected={selected || undefined}
          data-zero={count === 0 || undefined}
        >
          {count}
        </span>
      )}
    </UnstyledButton>
  );
}
