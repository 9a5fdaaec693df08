import { useTranslation } from 'react-i18next';
import type { SizePreset } from '../../domain/drawings/annotations';
import { SizePresetButton } from '../annotation';

const PRESETS: readonly SizePreset[] = ['S', 'M', 'L'];

export interface SizeGroupProps {
  readonly sizePreset: SizePreset;
  /** The text tool or a selected text annotation is current: the sizes are text sizes. */
  readonly textMode: boolean;
  readonly onSizePreset: (preset: SizePreset) => void;
}

/** The sizes S, M and L. */
export function SizeGroup({ sizePreset, textMode, onSizePreset }: SizeGroupProps) {
  const { t } = useTranslation();
  const tooltip = textMode ? 'drawingEditor.fontSizeTooltip' : 'drawingEditor.strokeWidthTooltip';
  return (
    <div className="kelpa-drawing-stripSizes" role="group">
      {PRESETS.map((preset) => (
        <SizePresetButton
          key={preset}
          preset={preset}
          label={t(tooltip, { preset })}
          active={sizePreset === preset}
          onClick={() => onSizePreset(preset)}
        />
      ))}
    </div>
  );
}
