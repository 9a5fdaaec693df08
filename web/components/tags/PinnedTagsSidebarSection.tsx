import { useCallback, useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { sidebarEntryActive, sidebarExtraId } from '../../domain/tags';
import { Icon } from '../../platform/theme';
import { isSidebarSelection, useFilterChipsStore, type FilterChipsSnapshot } from '../../stores/filter-chips';
import { useQuickFiltersStore, useTagsStore, useTagsStoreApi, type QuickFiltersState, type TagsState } from '../../stores/tags-store';
import { SidebarSectionFrame } from '../kit/SidebarSectionFrame';
import { SidebarSectionItem } from '../kit/SidebarSectionItem';
import { MANAGEMENT_GLYPHS } from '../kit/management/managementGlyphs';
import { useOpenTagAsFilter } from './useOpenTagAsFilter';

export interface PinnedTagsSidebarSectionProps {
  readonly showLabels: boolean;
  readonly onOpenManagement: () => void;
  readonly onShowList: () => void;
}

const pickPinned = (s: TagsState) => s.pinnedTags;
const pickTagList = (s: QuickFiltersState) => s.tagList;
/** The tag scope: the chips show exactly one tag or one colour and no saved filter is attached. */
const pickScopeActive = (s: FilterChipsSnapshot) => isSidebarSelection(s) && s.attachedFilterId === null;
const pickTagIds = (s: FilterChipsSnapshot) => s.tagIds;

/** The pinned tags of the sidebar's navigation page, each narrowing the notes to that tag. */
export function PinnedTagsSidebarSection({ showLabels, onOpenManagement, onShowList }: PinnedTagsSidebarSectionProps) {
  const { t } = useTranslation();
  const store = useTagsStoreApi();
  const pinned = useTagsStore(pickPinned);
  const allTags = useQuickFiltersStore(pickTagList);
  const scopeActive = useFilterChipsStore(pickScopeActive);
  const selected = useFilterChipsStore(pickTagIds);
  const open = useOpenTagAsFilter(onShowList);

  useEffect(() => {
    store.loadPinnedTags().catch((err: unknown) => console.error('[tags] failed to load the pinned tags', err));
  }, [store]);

  const extraId = sidebarExtraId(
    scopeActive,
    selected,
    pinned.map((tag) => tag.id),
  );
  const extra = extraId === null ? undefined : allTags.find((tag) => tag.id === extraId);
  const item = useCallback(
    (id: string, name: string, active: boolean) => (
      <SidebarSectionItem
        key={id}
        name={name}
        icon={<Icon codePoint={MANAGEMENT_GLYPHS.tag} size="lg" filled={active} />}
        active={active}
        onClick={() => open(id)}
        showLabels={showLabels}
        dataAttributes={{ 'data-sidebar-tag': name }}
      />
    ),
    [open, showLabels],
  );

  return (
    <SidebarSectionFrame
      title={t('tags.sidebarSectionTitle')}
      showLabels={showLabels}
      allLabel={t('tags.allTags')}
      allGlyph={MANAGEMENT_GLYPHS.allTags}
      onOpenManagement={onOpenManagement}
      emptyText={t('tags.noPinnedTags')}
      isEmpty={pinned.length === 0 && extra === undefined}
      sectionKey="tags"
    >
      {pinned.map((tag) => item(tag.id, tag.name, sidebarEntryActive(scopeActive, selected, tag.id)))}
      {extra !== undefined && item(extra.id, extra.name, true)}
    </SidebarSectionFrame>
  );
}
