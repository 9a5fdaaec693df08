import { ActionIcon, type ActionIconProps } from '@mantine/core';
import { forwardRef, type MouseEventHandler, type PointerEventHandler } from 'react';
import { Icon, type IconSize, tooltipProps } from '../../platform/theme';

export interface IconButtonProps {
  /** The accessible name, also the tooltip. */
  readonly label: string;
  readonly glyph: number;
  readonly onClick?: MouseEventHandler<HTMLButtonElement>;
  readonly onPointerDown?: PointerEventHandler<HTMLButtonElement>;
  readonly filled?: boolean;
  /** Shown pressed (aria-pressed) and tinted. */
  readonly active?: boolean;
  readonly disabled?: boolean;
  readonly size?: ActionIconProps['size'];
  readonly iconSize?: IconSize;
  readonly color?: string;
  readonly tooltipPosition?: 'top' | 'bottom' | 'left' | 'right';
  readonly className?: string;
  readonly testId?: string;
  readonly tabIndex?: number;
}

/** A square icon button with its label as tooltip and accessible name. */
export const IconButton = forwardRef<HTMLButtonElement, IconButtonProps>(function IconButton(
  {
    label,
    glyph,
    onClick,
    onPointerDown,
    filled = false,
    active,
    disabled = false,
    size = 'sm',
    iconSize = 'lg',
    color,
    tooltipPosition = 'bottom',
    className,
    testId,
    tabIndex,
  },
  ref,
) {
  return (
    <ActionIcon
      {...tooltipProps(label, tooltipPosition)}
      ref={ref}
      variant={active ? 'light' : 'subtle'}
      color={color ?? (active ? 'primary' : 'gray')}
      size={size}
      aria-label={label}
      aria-pressed={active}
      disabled={disabled}
      onClick={onClick}
      onPointerDown={onPointerDown}
      className={className}
      data-testid={testId}
      tabIndex={tabIndex}
    >
      <Icon codePoint={glyph} size={iconSize} filled={filled} />
    </ActionIcon>
  );
});
