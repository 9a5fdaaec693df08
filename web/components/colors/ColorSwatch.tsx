import { colorClassName } from '../../domain/colors';
import './colors.css';

export interface ColorSwatchProps {
  readonly colorKey: string;
  /** 24 px, or 18 px inside dense rows. */
  readonly size?: 'md' | 'sm';
  /** Stands for a choice with no matches. */
  readonly empty?: boolean;
}

/** A round swatch painted with the key's card colour. */
export function ColorSwatch({ colorKey, size = 'md', empty = false }: ColorSwatchProps) {
  return (
    <span
      className={`colorSwatch ${colorClassName(colorKey)}`}
      data-size={size}
      data-empty={empty || undefined}
      data-color-swatch={colorKey}
      aria-hidden="true"
    />
  );
}
