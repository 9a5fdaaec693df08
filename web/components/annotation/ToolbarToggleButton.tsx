import { Icon, tooltipProps } from '../../platform/theme';
import { drawingPanelClasses } from './drawingPanelClasses';

export interface ToolbarToggleButtonProps {
  /** The glyph's code point in the icon font. */
  readonly icon: number;
  /** Tooltip and accessible name. */
  readonly label: string;
  readonly pressed: boolean;
  readonly onClick: () => void;
  readonly disabled?: boolean;
  /** A drawing tool: it carries the tool classes besides the look. */
  readonly tool?: boolean;
}

function toggleClassName(pressed: boolean, tool: boolean): string {
  const names = [drawingPanelClasses.toggleButton];
  if (pressed) names.push(drawingPanelClasses.toggleButtonActive);
  if (tool) names.push(drawingPanelClasses.segButton);
  if (tool && pressed) names.push(drawingPanelClasses.segButtonActive);
  return names.join(' ');
}

/** A small square icon button; pressed it looks filled and says so (aria-pressed). */
export function ToolbarToggleButton({ icon, label, pressed, onClick, disabled = false, tool = false }: ToolbarToggleButtonProps) {
  const className = toggleClassName(pressed, tool);
  return (
    <button
      {...tooltipProps(label)}
      type="button"
      className={className}
      aria-label={label}
      aria-pressed={pressed}
      disabled={disabled}
      onClick={onClick}
    >
      <Icon codePoint={icon} size="md" filled={pressed} />
    </button>
  );
}
