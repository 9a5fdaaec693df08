import type { SizePreset } from '../../domain/drawings/annotations';
import { drawingPanelClasses } from './drawingPanelClasses';
import { tooltipProps } from '../../platform/theme';

export interface SizePresetButtonProps {
  readonly preset: SizePreset;
  /** Tooltip and accessible name. */
  readonly label: string;
  readonly active: boolean;
  readonly onClick: () => void;
}

/** A small button captioned with the preset's letter; the active one has a primary border. */
export function SizePresetButton({ preset, label, active, onClick }: SizePresetButtonProps) {
  const className = active ? `${drawingPanelClasses.sizeButton} ${drawingPanelClasses.sizeButtonActive}` : drawingPanelClasses.sizeButton;
  return (
    <button
      {...tooltipProps(label)}
      type="button"
      className={className}
      aria-label={label}
      aria-pressed={active}
      data-size-preset={preset}
      onClick={onClick}
    >
      {preset}
    </button>
  );
}
