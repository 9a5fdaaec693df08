import { useTranslation } from 'react-i18next';
import { haloPatch, isHaloOn } from '../../domain/capture-overlay';
import type { AnnotationStyle } from '../../domain/drawings/annotations';
import { ToolbarToggleButton } from '../annotation';
import { STRIP_GLYPHS } from './stripGlyphs';

export interface StyleTogglesProps {
  readonly currentStyle: AnnotationStyle;
  readonly onStylePatch: (patch: Partial<AnnotationStyle>) => void;
  /** The edited drawing shows its backdrop. */
  readonly hasBackdrop: boolean;
  /** A backdrop can be switched back on (the saved row has one or its file is there). */
  readonly backdropAvailable: boolean;
  readonly onToggleBackdrop: () => void;
}

/** Halo and no backdrop. */
export function StyleToggles({ currentStyle, onStylePatch, hasBackdrop, backdropAvailable, onToggleBackdrop }: StyleTogglesProps) {
  const { t } = useTranslation();
  return (
    <>
      <span data-drawing-action="halo">
        <ToolbarToggleButton
          icon={STRIP_GLYPHS.halo}
          label={t('drawingEditor.halo')}
          pressed={isHaloOn(currentStyle)}
          onClick={() => onStylePatch(haloPatch(currentStyle))}
        />
      </span>
      <span data-drawing-action="no-backdrop">
        <ToolbarToggleButton
          icon={STRIP_GLYPHS.noBackdrop}
          label={t('drawingEditor.noBackdrop')}
          pressed={!hasBackdrop}
          disabled={!backdropAvailable}
          onClick={onToggleBackdrop}
        />
      </span>
    </>
  );
}
