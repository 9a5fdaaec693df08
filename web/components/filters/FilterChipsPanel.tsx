import { UnstyledButton } from '@mantine/core';
import { useCallback, useMemo, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import type { DictionaryCountsStore } from '../../domain/counts';
import { toggleChipColor } from '../../domain/filters';
import { weekStartSetting, useSetting } from '../../platform/settings';
import type { FilterChipsSnapshot, FilterChipsStore } from '../../stores/filter-chips';
import { useQuickFiltersStore, type TagChoice } from '../../stores/tags-store';
import { ChipButton } from './ChipButton';
import { ChipsRow } from './ChipsRow';
import { ColorChipsRow } from './ColorChipsRow';
import { DateRangeRow } from './DateRangeRow';
import { GroupRow } from './GroupRow';
import { SortRow } from './SortRow';
import { TagChipsRow } from './TagChipsRow';
import { useChipsState } from './useChipsState';
import { useColorDisplayName } from '../../stores/colors-store';
import { useDictionaryCounts } from './useDictionaryCounts';
import { tooltipProps } from '../../platform/theme';

/** The keyboard categories of the panel, in their order. */
export type ChipCategory = 'options' | 'status' | 'recent' | 'tags' | 'color';

export interface ChipFocus {
  readonly category: ChipCategory;
  readonly index: number;
}

export interface FilterChipsPanelProps {
  readonly chipsStore: FilterChipsStore;
  readonly recentTags?: readonly TagChoice[];
  /** Toggles a tag chip (the host also records it as recently applied). */
  readonly onToggleTag: (id: string) => void;
  readonly showSortGroupControls?: boolean;
  /** The panel is open: counts are taken only then. */
  readonly active?: boolean;
  readonly focus?: ChipFocus | null;
  readonly chipRef?: (category: ChipCategory, index: number) => Ref<HTMLButtonElement>;
  readonly onDateDropdownChange?: (open: boolean) => void;
  readonly showEmptyTagsHint?: boolean;
  readonly dictionaryCounts?: DictionaryCountsStore | null;
}

const NO_TAGS: readonly TagChoice[] = [];
const selectTagList = (s: { tagList: readonly TagChoice[] }) => s.tagList;

/** The rows in which a place's search conditions are edited. */
export function FilterChipsPanel({
  chipsStore,
  recentTags = NO_TAGS,
  onToggleTag,
  showSortGroupControls = false,
  active = true,
  focus = null,
  chipRef,
  onDateDropdownChange,
  showEmptyTagsHint = false,
  dictionaryCounts = null,
}: FilterChipsPanelProps) {
  const { t } = useTranslation();
  const chips: FilterChipsSnapshot = useChipsState(chipsStore);
  const tagList = useQuickFiltersStore(selectTagList);
  const weekStart = useSetting(weekStartSetting);
  const counts = useDictionaryCounts(dictionaryCounts, active);
  const colorName = useColorDisplayName();
  const focusedIn = (category: ChipCategory) => (focus?.category === category ? focus.index : null);
  const refsOf = useCallback((category: ChipCategory) => (index: number) => chipRef?.(category, index), [chipRef]);
  const tagCounts = counts?.tags ?? null;
  const recent = useMemo(() => recentTags.filter((tag) => tagList.some((known) => known.id === tag.id)), [recentTags, tagList]);

  return (
    <div className="filterChipsPanel" data-filter-chips-panel="">
      <ChipsRow label="" testId="status">
        <div className="filterChips">
          <ChipButton
            label={t('search.chips.includeArchive')}
            selected={chips.includeArchive}
            focused={focusedIn('status') === 0}
            chipRef={chipRef?.('status', 0)}
            onClick={() => chipsStore.setIncludeArchive(!chips.includeArchive)}
            data={{ 'data-include-archive': '' }}
          />
        </div>
      </ChipsRow>
      {recent.length > 0 && (
        <TagChipsRow
          testId="recent"
          label={t('search.chips.recent')}
          tags={recent}
          selectedIds={chips.tagIds}
          onToggle={onToggleTag}
          counts={tagCounts}
          focusedIndex={focusedIn('recent')}
          chipRef={refsOf('recent')}
        />
      )}
      <TagChipsRow
        testId="tags"
        label={t('search.chips.tags')}
        tags={tagList}
        selectedIds={chips.tagIds}
        onToggle={onToggleTag}
        counts={tagCounts}
        focusedIndex={focusedIn('tags')}
        chipRef={refsOf('tags')}
        collapsible
        forceExpanded={focus?.category === 'tags'}
        emptyHint={showEmptyTagsHint ? t('savedFilters.compositionNoTags') : null}
        match={{ value: chips.tagMatch, onChange: chipsStore.setTagMatch }}
      />
      <ColorChipsRow
        selected={chips.colorKeys}
        match={chips.colorMatch}
        onClick={(key) => chipsStore.setColorKeys(toggleChipColor(chips.colorKeys, chips.colorMatch, key))}
        onMatchChange={chipsStore.setColorMatch}
        counts={counts?.colors ?? null}
        nameOf={colorName}
        focusedIndex={focusedIn('color')}
        chipRef={refsOf('color')}
      />
      <ChipsRow label={t('search.chips.properties')} testId="properties">
        <div className="filterChips">
          <UnstyledButton
            {...tooltipProps(t('search.chips.attachmentsSoon'))}
            className="filterChip"
            data-disabled=""
            aria-disabled
            tabIndex={-1}
          >
            <span className="filterChipLabel">{t('search.chips.attachmentsValue')}</span>
          </UnstyledButton>
        </div>
      </ChipsRow>
      {showSortGroupControls && <GroupRow value={chips.groupBy} onChange={chipsStore.setGroupBy} />}
      <DateRangeRow
        dateField={chips.dateField}
        dateRange={chips.dateRange}
        dateRangePreset={chips.dateRangePreset}
        weekStart={weekStart}
        onDateField={chipsStore.setDateField}
        onRange={chipsStore.setDateRange}
        onPreset={chipsStore.setDateRangePreset}
        onDropdownChange={onDateDropdownChange}
      />
      {showSortGroupControls && (
        <SortRow
          sortBy={chips.sortBy}
          sortDirection={chips.sortDirection}
          queryBlank={chips.queryText.trim() === ''}
          onSortPair={chipsStore.setSortPair}
          onSortDirection={chipsStore.setSortDirection}
        />
      )}
    </div>
  );
}
