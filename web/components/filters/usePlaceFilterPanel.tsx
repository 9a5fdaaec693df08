// The filter panel of a place's top bar: open state, the hash-tag mode of the search field, the
// keyboard walk through the chips while the field keeps the caret, the tag list refresh and the
// date preset refresh. The place frame hands the result to its top bar.

import { useCallback, useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { COLOR_KEYS } from '../../domain/colors';
import type { DictionaryCountsStore } from '../../domain/counts';
import {
  chipCountState,
  cutHashTag,
  findTrailingHashTag,
  moveChipFocus,
  moveInRow,
  tagsMatchingHash,
  toggleChipColor,
  type FocusKey,
} from '../../domain/filters';
import { useSetting, weekStartSetting } from '../../platform/settings';
import { createFilterChipsStore, hasActiveConditions, startDatePresetRefresh, type FilterChipsStore } from '../../stores/filter-chips';
import { useQuickFiltersStore, useQuickFiltersStoreApi, type TagChoice } from '../../stores/tags-store';
import { FilterChipsPanel, type ChipCategory, type ChipFocus } from './FilterChipsPanel';
import './filters.css';
import { FilterPanelHeader } from './FilterPanelHeader';
import { HashTagRow } from './HashTagRow';
import { QueryOptionToggles, type UnavailableQueryOptions } from './QueryOptionToggles';
import { useChipsState } from './useChipsState';
import { useDictionaryCounts } from './useDictionaryCounts';

/** What a place with a filter panel gives its frame. */
export interface PlaceChips {
  readonly store: FilterChipsStore;
  /** Save and save-as are offered (the notes, archive and trash places). */
  readonly offerSaving?: boolean;
  readonly showSortGroupControls?: boolean;
  readonly unavailableQueryOptions?: UnavailableQueryOptions;
  readonly dictionaryCounts?: DictionaryCountsStore | null;
}

/** What the top bar needs to show the panel and its toggle. */
export interface FilterPanelSpec {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  /** A condition is active: the toggle is tinted and dotted. */
  readonly active: boolean;
  /** Focus may leave the top bar without closing the panel (a dropdown or dialog of it is open). */
  readonly ignoreBlur: boolean;
  readonly children: ReactNode;
}

export interface PlaceFilterPanel {
  readonly panel: FilterPanelSpec | null;
  /** Runs before the place's own key handling of the search field. */
  readonly onSearchKeyDown: (event: KeyboardEvent<HTMLInputElement>) => void;
  /** Opens the panel with the keyboard on the include-archive chip, the caret in the search field. */
  readonly openOnIncludeArchive: () => void;
}

const EMPTY: readonly TagChoice[] = [];
const selectTagList = (s: { tagList: readonly TagChoice[] }) => s.tagList;
const selectRecent = (s: { recentlyAppliedTagIds: readonly string[] }) => s.recentlyAppliedTagIds;
const ARROWS: ReadonlySet<string> = new Set(['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight']);

export function usePlaceFilterPanel(chips: PlaceChips | undefined, inputRef: RefObject<HTMLInputElement | null>): PlaceFilterPanel {
  // Hooks cannot be skipped: a place without chips still runs them over an absent store.
  return usePanel(chips ?? null, inputRef);
}

function usePanel(chips: PlaceChips | null, inputRef: RefObject<HTMLInputElement | null>): PlaceFilterPanel {
  const { t } = useTranslation();
  const store = chips?.store ?? null;
  const state = useChipsState(store ?? NULL_STORE);
  const quick = useQuickFiltersStoreApi();
  const tagList = useQuickFiltersStore(selectTagList);
  const recentIds = useQuickFiltersStore(selectRecent);
  const weekStart = useSetting(weekStartSetting);
  const [open, setOpen] = useState(false);
  const [dropdownOpen, setDropdownOpen] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [focus, setFocus] = useState<ChipFocus | null>(null);
  const [hashFocus, setHashFocus] = useState<number | null>(null);
  const [dismissedQuery, setDismissedQuery] = useState<string | null>(null);

  // Hash-tag mode.
  const query = state.queryText;
  const hash = store === null ? null : findTrailingHashTag(query);
  const hashTags = useMemo(() => (hash === null ? EMPTY : tagsMatchingHash(tagList, hash.text)), [hash?.text, hash === null, tagList]); // eslint-disable-line react-hooks/exhaustive-deps
  const hashMode = hash !== null && hashTags.length > 0 && dismissedQuery !== query;
  useEffect(() => {
    if (hashMode) setOpen(true);
    setHashFocus(null);
  }, [hashMode, hash?.text]);
  useEffect(() => {
    if (dismissedQuery !== null && dismissedQuery !== query) setDismissedQuery(null);
  }, [query, dismissedQuery]);

  // Opening the panel refreshes the tag list and recomputes an active preset.
  const presetRefresh = useRef<ReturnType<typeof startDatePresetRefresh> | null>(null);
  const weekStartRef = useRef(weekStart);
  weekStartRef.current = weekStart;
  useEffect(() => {
    if (store === null) return;
    const refresh = startDatePresetRefresh(store, { weekStart: () => weekStartRef.current });
    presetRefresh.current = refresh;
    return () => {
      refresh.dispose();
      presetRefresh.current = null;
    };
  }, [store]);
  useEffect(() => presetRefresh.current?.refresh(), [weekStart]);
  useEffect(() => {
    if (!open || store === null) return;
    presetRefresh.current?.refresh();
    quick.refresh().catch((err: unknown) => console.error('[tags] failed to refresh the tag list of the filters', err));
  }, [open, store, quick]);
  useEffect(() => {
    if (!open) setFocus(null);
  }, [open]);

  const counts = useDictionaryCounts(chips?.dictionaryCounts, open);
  const recentTags = useMemo(
    () => recentIds.map((id) => tagList.find((tag) => tag.id === id)).filter((tag): tag is TagChoice => tag !== undefined),
    [recentIds, tagList],
  );

  const toggleTag = useCallback(
    (id: string) => {
      if (store === null) return;
      store.toggleTag(id);
      quick.pushRecentlyAppliedTag(id);
    },
    [store, quick],
  );
  const chooseHashTag = (id: string) => {
    if (store === null || hash === null) return;
    toggleTag(id);
    store.setQueryText(cutHashTag(store.getState().queryText, hash));
    setOpen(false);
    inputRef.current?.focus();
  };

  const unavailable = chips?.unavailableQueryOptions ?? {};
  const optionKeys = (['exactMatch', 'titleOnly'] as const).filter((key) => unavailable[key] === undefined);
  const categories: { category: ChipCategory; size: number }[] = [
    { category: 'options', size: optionKeys.length },
    { category: 'status', size: 1 },
    { category: 'recent', size: recentTags.length },
    { category: 'tags', size: tagList.length },
    { category: 'color', size: COLOR_KEYS.length },
  ];

  const toggleFocused = (at: ChipFocus) => {
    if (store === null) return;
    const s = store.getState();
    switch (at.category) {
      case 'options': {
        const key = optionKeys[at.index];
        if (key === 'exactMatch') store.setExactMatch(!s.exactMatch);
        if (key === 'titleOnly') store.setTitleOnly(!s.titleOnly);
        return;
      }
      case 'status':
        store.setIncludeArchive(!s.includeArchive);
        return;
      case 'recent':
      case 'tags': {
        const tag = (at.category === 'recent' ? recentTags : tagList)[at.index];
        if (tag !== undefined && !chipCountState(counts?.tags ?? null, tag.id, s.tagIds.includes(tag.id)).disabled) toggleTag(tag.id);
        return;
      }
      case 'color': {
        const key = COLOR_KEYS[at.index];
        if (key !== undefined && !chipCountState(counts?.colors ?? null, key, s.colorKeys.includes(key)).disabled) {
          store.setColorKeys(toggleChipColor(s.colorKeys, s.colorMatch, key));
        }
      }
    }
  };

  const onSearchKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (store === null) return;
    if (hashMode) {
      if (event.key === 'Enter') {
        event.preventDefault();
        // The hash row shows no counts: they would count the list narrowed by the half-typed word itself.
        const pick = (hashFocus !== null ? hashTags[hashFocus] : undefined) ?? hashTags[0];
        if (pick !== undefined) chooseHashTag(pick.id);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        setDismissedQuery(query);
        setOpen(false);
      } else if (ARROWS.has(event.key) && (hashFocus !== null || event.key === 'ArrowDown')) {
        event.preventDefault();
        setHashFocus(moveInRow(hashFocus, event.key as FocusKey, hashTags.length));
      } else if (event.key === ' ' && hashFocus !== null) {
        event.preventDefault();
        const tag = hashTags[hashFocus] ?? hashTags[0];
        if (tag !== undefined) chooseHashTag(tag.id);
      }
      return;
    }
    if (event.key === 'ArrowDown' && !open) {
      event.preventDefault();
      setOpen(true);
    } else if (event.key === 'ArrowUp' && open && focus === null) {
      event.preventDefault();
      setOpen(false);
    } else if (open && ARROWS.has(event.key) && (focus !== null || event.key === 'ArrowDown')) {
      event.preventDefault();
      setFocus(moveChipFocus(focus, event.key as FocusKey, categories));
    } else if (open && event.key === ' ' && focus !== null) {
      event.preventDefault();
      toggleFocused(focus);
    } else if (open && event.key === 'Enter' && focus !== null) {
      event.preventDefault();
      setOpen(false);
    }
  };

  const openOnIncludeArchive = () => {
    if (store === null) return;
    setDismissedQuery(query);
    setOpen(true);
    setFocus({ category: 'status', index: 0 });
    inputRef.current?.focus();
  };

  if (store === null || chips === null) return { panel: null, onSearchKeyDown, openOnIncludeArchive };

  const children = hashMode ? (
    <HashTagRow
      tags={hashTags}
      selectedIds={state.tagIds}
      onChoose={chooseHashTag}
      counts={null}
      focusedIndex={hashFocus}
      tagMatch={state.tagMatch}
      onTagMatch={store.setTagMatch}
    />
  ) : (
    <>
      <FilterPanelHeader chipsStore={store} offerSaving={chips.offerSaving ?? false} onDialogChange={setDialogOpen} />
      <div className="filterRow" data-filter-row="options">
        <span className="filterRowLabel">{t('search.chips.howToSearch')}</span>
        <div className="filterRowBody">
          <QueryOptionToggles
            exactMatch={state.exactMatch}
            titleOnly={state.titleOnly}
            onExactMatchChange={store.setExactMatch}
            onTitleOnlyChange={store.setTitleOnly}
            focusedIndex={focus?.category === 'options' ? focus.index : null}
            unavailable={unavailable}
          />
        </div>
      </div>
      <FilterChipsPanel
        chipsStore={store}
        recentTags={recentTags}
        onToggleTag={toggleTag}
        showSortGroupControls={chips.showSortGroupControls ?? false}
        active={open}
        focus={focus}
        onDateDropdownChange={setDropdownOpen}
        dictionaryCounts={chips.dictionaryCounts}
      />
    </>
  );

  return {
    panel: {
      open,
      onOpenChange: (next) => {
        setOpen(next);
        if (!next && hashMode) setDismissedQuery(query);
      },
      active: hasActiveConditions(state),
      ignoreBlur: dropdownOpen || dialogOpen,
      children,
    },
    onSearchKeyDown,
    openOnIncludeArchive,
  };
}

/** Stands in for the chips store of a place that has none; nothing ever changes it. */
const NULL_STORE: FilterChipsStore = createFilterChipsStore();
