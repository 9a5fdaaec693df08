import { ActionIcon } from '@mantine/core';
import type { MouseEventHandler } from 'react';
import { Icon, tooltipProps } from '../../platform/theme';

export interface RowIconButtonProps {
  /** The accessible name, also the tooltip. */
  readonly label: string;
  readonly glyph: number;
  readonly onClick: MouseEventHandler<HTMLButtonElement>;
  readonly filled?: boolean;
  readonly color?: string;
  readonly testId?: string;
}

/**
 * A small icon button of a task row. Rows come and go by the hundred while a long list scrolls, so
 * the button names itself to the page's one tooltip layer instead of a floating tooltip of its own.
 */
export function RowIconButton({ label, glyph, onClick, filled = false, color = 'gray', testId }: RowIconButtonProps) {
  return (
    <ActionIcon variant="subtle" color={color} size="sm" aria-label={label} {...tooltipProps(label)} onClick={onClick} data-testid={testId}>
      <Icon codePoint={glyph} size="lg" filled={filled} />
    </ActionIcon>
  );
}
