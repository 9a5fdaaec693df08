import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { useDirtyDrawingsStore } from '../../stores/dirty-drawings';
import { tooltipProps } from '../../platform/theme';
import { GLYPHS } from '../kit/icons';
import type { TabFace } from './tabFace';
import { useDrawingTitle } from './useDrawingTitle';

const GLYPH_STYLE = { '--kelpa-ms-size': '12px', '--kelpa-ms-wght': 450 } as CSSProperties;

/** A drawing's pill: the drawing glyph, its title, the unsaved marker while it has unsaved changes. */
export function useDrawingTabFace(id: string): TabFace {
  const { t } = useTranslation();
  const title = useDrawingTitle(id);
  const dirty = useDirtyDrawingsStore((state) => state.dirtyIds.has(id));
  const marker = t('drawingClose.unsavedMarker');
  return {
    label: title ?? t('drawingPanel.untitled'),
    leading: (
      <span className="kelpa-ms tabPillGlyph" style={GLYPH_STYLE} aria-hidden="true">
        {String.fromCodePoint(GLYPHS.drawings)}
      </span>
    ),
    trailing: dirty ? <span className="tabPillUnsaved" role="img" aria-label={marker} {...tooltipProps(marker)} /> : undefined,
  };
}
