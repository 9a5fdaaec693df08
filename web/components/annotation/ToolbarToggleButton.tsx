import { Tooltip } from '@mantine/core';
import { Icon } from '../../platform/theme';
import { drawingPanelClasses } from './drawingPanelClasses';

export interface ToolbarToggleButtonProps {
  /** The glyph's code point in the icon font. */
  readonly icon: number;
  /** Tooltip and accessible name. */
  readonly label: string;
  readonly pressed: boolean;
  readonly onClick: () => void;
  readonly disabled?: boolean;
}

/** A small square icon button; pressed it looks filled and says so (aria-pressed). */
export function ToolbarToggleButton({ icon, label, pressed, onClick, disabled = false }: ToolbarToggleButtonProps) {
  const className = pressed ? `${drawingPanelClasses.segButton} ${drawingPanelClasses.segButtonActive}` : drawingPanelClasses.segButton;
  return (
    <Tooltip label={label} openDelay={400} withinPortal>
      <button type="button" className={className} aria-label={label} aria-pressed={pressed} disabled={disabled} onClick={onClick}>
        <Icon codePoint={icon} size="md" filled={pressed} />
      </button>
    </Tooltip>
  );
}
