import { SegmentedControl } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import type { DrawingPanelMode } from '../../domain/drawing-panel';
import { Icon, tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';

export interface DrawingModeSegmentProps {
  readonly mode: DrawingPanelMode;
  readonly onChange: (mode: DrawingPanelMode) => void;
  /** The panel is too short to edit in place. */
  readonly editDisabled: boolean;
}

/** The header's view/edit control of a drawing panel. */
export function DrawingModeSegment({ mode, onChange, editDisabled }: DrawingModeSegmentProps) {
  const { t } = useTranslation();
  const segment = (value: DrawingPanelMode, glyph: number, labelKey: string, disabled: boolean) => ({
    value,
    disabled,
    label: (
      <span {...tooltipProps(t(labelKey))} className="noteSegment" aria-label={t(labelKey)} data-drawing-mode={value}>
        <Icon codePoint={glyph} size="md" />
      </span>
    ),
  });
  return (
    <SegmentedControl
      size="xs"
      className="noteSegments"
      value={mode}
      onChange={(next) => onChange(next === 'edit' ? 'edit' : 'view')}
      data={[
        segment('view', GLYPHS.visibility, 'drawingPanel.modeView', false),
        segment(
          'edit',
          GLYPHS.edit,
          editDisabled ? 'drawingPanel.modeEditTooShort' : 'drawingPanel.modeEdit',
          editDisabled && mode !== 'edit',
        ),
      ]}
    />
  );
}
