import { useCallback, useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { sidebarFilterEntries, type SidebarFilterEntry } from '../../domain/filters';
import { Icon } from '../../platform/theme';
import { useFilterChipsStore, type FilterChipsSnapshot } from '../../stores/filter-chips';
import { useSavedFiltersStore, useSavedFiltersStoreApi, type SavedFilter, type SavedFiltersState } from '../../stores/saved-filters-store';
import { SidebarSectionFrame } from '../kit/SidebarSectionFrame';
import { SidebarSectionItem } from '../kit/SidebarSectionItem';
import { FILTER_GLYPHS } from './filterGlyphs';
import { useApplySavedFilter } from './useApplySavedFilter';

export interface SavedFiltersSidebarSectionProps {
  readonly showLabels: boolean;
  readonly onOpenManagement: () => void;
  readonly onShowList: () => void;
}

const pickPinned = (s: SavedFiltersState) => s.pinnedSavedFilters;
const pickAll = (s: SavedFiltersState) => s.savedFilters;
const pickAttached = (s: FilterChipsSnapshot) => s.attachedFilterId;

/** The pinned saved filters of the sidebar's navigation page, and the attached one when it is not pinned. */
export function SavedFiltersSidebarSection({ showLabels, onOpenManagement, onShowList }: SavedFiltersSidebarSectionProps) {
  const { t } = useTranslation();
  const store = useSavedFiltersStoreApi();
  const pinned = useSavedFiltersStore(pickPinned);
  const all = useSavedFiltersStore(pickAll);
  const attachedId = useFilterChipsStore(pickAttached);
  const apply = useApplySavedFilter();

  useEffect(() => {
    Promise.all([store.loadPinnedSavedFilters(), store.loadSavedFilters()]).catch((err: unknown) =>
      console.error('[filters] failed to load the saved filters', err),
    );
  }, [store]);

  const entries = sidebarFilterEntries(pinned, all, attachedId);
  const choose = useCallback(
    (id: string) => {
      onShowList();
      apply(id).catch((err: unknown) => console.error('[filters] failed to apply the saved filter', err));
    },
    [apply, onShowList],
  );
  const item = ({ filter, active }: SidebarFilterEntry<SavedFilter>) => {
    return (
      <SidebarSectionItem
        key={filter.id}
        name={filter.name}
        icon={<Icon codePoint={FILTER_GLYPHS.savedFilter} size="lg" filled={active} />}
        active={active}
        onClick={() => choose(filter.id)}
        showLabels={showLabels}
        dataAttributes={{ 'data-saved-filter-entry': filter.name }}
      />
    );
  };

  return (
    <SidebarSectionFrame
      title={t('savedFilters.sidebarSectionTitle')}
      showLabels={showLabels}
      allLabel={t('savedFilters.allFilters')}
      allGlyph={FILTER_GLYPHS.savedFilter}
      onOpenManagement={onOpenManagement}
      emptyText={t('savedFilters.noPinnedFilters')}
      isEmpty={entries.length === 0}
      sectionKey="filters"
    >
      {entries.map(item)}
    </SidebarSectionFrame>
  );
}
