import { useTranslation } from 'react-i18next';
import { SWATCH_KEYS, isSwatchActive, swatchPatch } from '../../domain/capture-overlay';
import { colorTokenHex, type AnnotationStyle, type InkToken } from '../../domain/drawings/annotations';
import { ColorSwatchButton, DEFAULT_SWATCH_GRADIENT } from '../annotation';

export interface SwatchGroupProps {
  readonly currentStyle: AnnotationStyle;
  readonly inkToken: InkToken;
  readonly onStylePatch: (patch: Partial<AnnotationStyle>) => void;
}

/** The twelve colours; the default one stands for the drawing's ink. */
export function SwatchGroup({ currentStyle, inkToken, onStylePatch }: SwatchGroupProps) {
  const { t } = useTranslation();
  return (
    <div className="kelpa-drawing-stripSwatches" role="group">
      {SWATCH_KEYS.map((key) => (
        <span key={key} data-swatch={key}>
          <ColorSwatchButton
            label={t(`drawingEditor.colorTokens.${key}`)}
            active={isSwatchActive(key, currentStyle, inkToken)}
            background={key === 'default' ? DEFAULT_SWATCH_GRADIENT : colorTokenHex(key)}
            onClick={() => onStylePatch(swatchPatch(key, inkToken))}
          />
        </span>
      ))}
    </div>
  );
}
