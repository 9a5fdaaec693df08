import { useTranslation } from 'react-i18next';
import { Icon, COLOR_KEYS, type ColorKey, tooltipProps } from '../../../platform/theme';
import { useColorDisplayName } from '../../../stores/colors-store';
import { GLYPHS } from '../../kit/icons';

export interface ColorPickerProps {
  readonly value: ColorKey;
  readonly onPick: (color: ColorKey) => void;
}

/** The twelve colour swatches, the current one checked. */
export function ColorPicker({ value, onPick }: ColorPickerProps) {
  const { t } = useTranslation();
  const nameOf = useColorDisplayName();
  return (
    <div className="metaColorGrid" role="radiogroup" aria-label={t('editor.colorLabel')}>
      {COLOR_KEYS.map((key) => (
        <button
          key={key}
          type="button"
          role="radio"
          aria-checked={key === value}
          {...tooltipProps(nameOf(key))}
          aria-label={nameOf(key)}
          data-color-key={key}
          className={`metaColorSwatch noteColor-${key}`}
          style={{ background: `var(--kelpa-card-${key})` }}
          onClick={() => onPick(key)}
        >
          {key === value && <Icon codePoint={GLYPHS.check} size="sm" />}
        </button>
      ))}
    </div>
  );
}
