import { drawingPanelClasses } from './drawingPanelClasses';
import { tooltipProps } from '../../platform/theme';

export interface ColorSwatchButtonProps {
  /** Tooltip and accessible name. */
  readonly label: string;
  readonly active: boolean;
  /** A CSS background: a colour or a gradient. */
  readonly background: string;
  readonly onClick: () => void;
}

/** A round colour button; the active one is outlined in the text colour. */
export function ColorSwatchButton({ label, active, background, onClick }: ColorSwatchButtonProps) {
  const className = active ? `${drawingPanelClasses.swatch} ${drawingPanelClasses.swatchActive}` : drawingPanelClasses.swatch;
  return (
    <button
      {...tooltipProps(label)}
      type="button"
      className={className}
      aria-label={label}
      aria-pressed={active}
      style={{ background }}
      onClick={onClick}
    />
  );
}
