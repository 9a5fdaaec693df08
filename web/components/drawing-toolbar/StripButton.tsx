import { ActionIcon, Button } from '@mantine/core';
import { Icon, tooltipProps } from '../../platform/theme';

export interface StripButtonProps {
  readonly label: string;
  readonly icon: number;
  /** Only the icon, with the label as tooltip and accessible name. */
  readonly iconOnly: boolean;
  readonly onClick: () => void;
  readonly filled?: boolean;
  readonly disabled?: boolean;
  /** Marks the button for the page's checks. */
  readonly action: string;
}

/** A strip button with its label, or as an icon when space is short. */
export function StripButton({ label, icon, iconOnly, onClick, filled = false, disabled = false, action }: StripButtonProps) {
  const variant = filled ? 'filled' : 'default';
  if (iconOnly) {
    return (
      <ActionIcon
        {...tooltipProps(label)}
        size={30}
        variant={variant}
        aria-label={label}
        disabled={disabled}
        onClick={onClick}
        data-drawing-action={action}
      >
        <Icon codePoint={icon} size="md" />
      </ActionIcon>
    );
  }
  return (
    <Button
      size="xs"
      variant={variant}
      disabled={disabled}
      onClick={onClick}
      leftSection={<Icon codePoint={icon} size="sm" />}
      data-drawing-action={action}
      className="kelpa-drawing-stripLabelled"
    >
      {label}
    </Button>
  );
}
