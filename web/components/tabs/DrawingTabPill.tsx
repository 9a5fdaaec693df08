import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { drawingRef } from '../../domain/workspace';
import { useDirtyDrawingIds } from '../../stores/dirty-drawings';
import { GLYPHS } from '../kit/icons';
import type { EntityTabPillProps } from './entityTabPillProps';
import { TabPill } from './TabPill';
import { useDrawingTitle } from './useDrawingTitle';
import { useTabActions } from './useTabActions';
import { tooltipProps } from '../../platform/theme';

const GLYPH_STYLE = { '--kelpa-ms-size': '12px', '--kelpa-ms-wght': 450 } as CSSProperties;

/** A drawing's pill: the drawing glyph, the unsaved marker while it has unsaved changes, its title. */
export function DrawingTabPill({
  groupId,
  id,
  tabKeyValue,
  active,
  isPreview,
  onContextMenu,
  registerRef,
  onBeforeClose,
}: EntityTabPillProps) {
  const { t } = useTranslation();
  const actions = useTabActions();
  const title = useDrawingTitle(id);
  const dirty = useDirtyDrawingIds().has(id);
  const tab = drawingRef(id);
  const marker = t('drawingClose.unsavedMarker');
  return (
    <TabPill
      groupId={groupId}
      tab={tab}
      tabKeyValue={tabKeyValue}
      active={active}
      isPreview={isPreview}
      label={title ?? t('drawingPanel.untitled')}
      leading={
        <span className="kelpa-ms tabPillGlyph" style={GLYPH_STYLE} aria-hidden="true">
          {String.fromCodePoint(GLYPHS.drawings)}
        </span>
      }
      trailing={dirty ? <span className="tabPillUnsaved" role="img" aria-label={marker} {...tooltipProps(marker)} /> : undefined}
      onActivate={() => actions.activate(tab)}
      onPinPreview={() => actions.pinPreview(tab, groupId)}
      onClose={() => actions.close(tab, groupId)}
      onContextMenu={onContextMenu}
      registerRef={registerRef}
      onBeforeClose={onBeforeClose}
    />
  );
}
