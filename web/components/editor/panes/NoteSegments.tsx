import { SegmentedControl } from '@mantine/core';
import { useTranslation } from 'react-i18next';
import { Icon, tooltipProps } from '../../../platform/theme';
import { GLYPHS } from '../../kit/icons';
import type { EditorSegment, SegmentState } from './editorSegments';

const GLYPH: Record<EditorSegment, number> = {
  backlinks: GLYPHS.backlinks,
  editor: GLYPHS.edit,
  tasks: GLYPHS.tasks,
  outgoing: GLYPHS.outgoing,
};

export interface NoteSegmentsProps {
  readonly segments: readonly SegmentState[];
  readonly value: EditorSegment;
  readonly onChange: (segment: EditorSegment) => void;
}

/** The segmented control that switches a note panel between its four views. */
export function NoteSegments({ segments, value, onChange }: NoteSegmentsProps) {
  const { t } = useTranslation();
  return (
    <SegmentedControl
      size="xs"
      className="noteSegments"
      value={value}
      onChange={(next) => onChange(next as EditorSegment)}
      data={segments.map((s) => ({
        value: s.segment,
        disabled: s.disabled,
        label: (
          <span
            {...tooltipProps(t(s.labelKey))}
            className={s.muted ? 'noteSegment noteSegmentMuted' : 'noteSegment'}
            aria-label={t(s.labelKey)}
            data-segment={s.segment}
          >
            <Icon codePoint={GLYPH[s.segment]} size="md" />
          </span>
        ),
      }))}
    />
  );
}
