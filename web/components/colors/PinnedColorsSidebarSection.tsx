import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { sidebarEntryActive, sidebarExtraId } from '../../domain/tags';
import { useColorDisplayName, usePinnedColorsStore, usePinnedColorsStoreApi, type PinnedColorsState } from '../../stores/colors-store';
import { isSidebarSelection, useFilterChipsStore, type FilterChipsSnapshot } from '../../stores/filter-chips';
import { SidebarSectionFrame } from '../kit/SidebarSectionFrame';
import { SidebarSectionItem } from '../kit/SidebarSectionItem';
import { MANAGEMENT_GLYPHS } from '../kit/management';
import { ColorSwatch } from './ColorSwatch';
import { useOpenColorAsFilter } from './useOpenColorAsFilter';

export interface PinnedColorsSidebarSectionProps {
  readonly showLabels: boolean;
  readonly onOpenManagement: () => void;
  readonly onShowList: () => void;
}

const pickPinned = (s: PinnedColorsState) => s.pinnedColors;
const pickScopeActive = (s: FilterChipsSnapshot) => isSidebarSelection(s) && s.attachedFilterId === null;
const pickColorKeys = (s: FilterChipsSnapshot) => s.colorKeys;

/** The pinned colours of the sidebar's navigation page, each narrowing the notes to that colour. */
export function PinnedColorsSidebarSection({ showLabels, onOpenManagement, onShowList }: PinnedColorsSidebarSectionProps) {
  const { t } = useTranslation();
  const store = usePinnedColorsStoreApi();
  const pinnedColors = usePinnedColorsStore(pickPinned);
  const scopeActive = useFilterChipsStore(pickScopeActive);
  const selected = useFilterChipsStore(pickColorKeys);
  const nameOf = useColorDisplayName();
  const open = useOpenColorAsFilter(onShowList);

  useEffect(() => {
    store.loadPinnedColors().catch((err: unknown) => console.error('[colors] failed to load the pinned colors', err));
  }, [store]);

  const pinnedKeys = useMemo(() => pinnedColors.map((row) => row.color), [pinnedColors]);
  const extra = sidebarExtraId(scopeActive, selected, pinnedKeys);
  const item = (key: string, active: boolean) => (
    <SidebarSectionItem
      key={key}
      name={nameOf(key)}
      icon={<ColorSwatch colorKey={key} size="sm" />}
      active={active}
      onClick={() => open(key)}
      showLabels={showLabels}
      dataAttributes={{ 'data-sidebar-color': key }}
    />
  );

  return (
    <SidebarSectionFrame
      title={t('colors.sidebarSectionTitle')}
      showLabels={showLabels}
      allLabel={t('colors.allColors')}
      allGlyph={MANAGEMENT_GLYPHS.palette}
      onOpenManagement={onOpenManagement}
      emptyText={t('colors.noPinnedColors')}
      isEmpty={pinnedKeys.length === 0 && extra === null}
      sectionKey="colors"
    >
      {pinnedKeys.map((key) => item(key, sidebarEntryActive(scopeActive, selected, key)))}
      {extra !== null && item(extra, true)}
    </SidebarSectionFrame>
  );
}
