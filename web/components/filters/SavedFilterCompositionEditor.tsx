import { Button, Group, Loader, Text, TextInput } from '@mantine/core';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { buildAppliedFilter, conditionsFromChips, conditionsOfSavedFilter } from '../../feature/search-and-filters';
import { usePlatformAdapter } from '../../platform/adapter';
import { weekStartSetting } from '../../platform/settings';
import { chipsSnapshot, conditionsChanged, createFilterChipsStore, useFilterChipsStoreApi } from '../../stores/filter-chips';
import { useSavedFiltersStoreApi } from '../../stores/saved-filters-store';
import { useQuickFiltersStoreApi } from '../../stores/tags-store';
import { FilterChipsPanel } from './FilterChipsPanel';
import { QueryOptionToggles } from './QueryOptionToggles';
import { useChipsState } from './useChipsState';

export interface SavedFilterCompositionEditorProps {
  readonly filterId: string;
  readonly onClose: () => void;
}

/**
 * Edits a saved filter's conditions on a private chips store. When the notes places show this very
 * filter, their unsaved changes are where editing starts, and saving shows the result there at once.
 */
export function SavedFilterCompositionEditor({ filterId, onClose }: SavedFilterCompositionEditorProps) {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const savedFilters = useSavedFiltersStoreApi();
  const mainChips = useFilterChipsStoreApi();
  const quick = useQuickFiltersStoreApi();
  const [store] = useState(() => createFilterChipsStore());
  const chips = useChipsState(store);
  const [ready, setReady] = useState(false);
  const [saving, setSaving] = useState(false);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    let live = true;
    const refreshTags = quick.refresh().catch((err: unknown) => console.error('[tags] failed to refresh the tag list of the filters', err));
    const start = async () => {
      if (mainChips.getState().attachedFilterId === filterId) {
        await refreshTags;
        if (live) store.restorePlace(chipsSnapshot(mainChips.getState()));
      } else {
        const [detail] = await Promise.all([savedFilters.getSavedFilterById(filterId), refreshTags]);
        if (!live) return;
        if (detail === null) {
          onClose();
          return;
        }
        store.applyFilter(buildAppliedFilter(filterId, conditionsOfSavedFilter(detail), Date.now(), weekStartSetting.get(adapter)));
      }
      if (live) setReady(true);
    };
    start().catch((err: unknown) => console.error('[filters] failed to read the filter conditions', err));
    return () => {
      live = false;
    };
    // Read once per filter.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [filterId]);

  const changed = conditionsChanged(chips);
  const save = async () => {
    if (!ready || saving) return;
    const state = store.getState();
    if (!conditionsChanged(state) || state.attachedConditions === null) {
      onClose();
      return;
    }
    const conditions = conditionsFromChips(state, { scope: state.attachedConditions.scope });
    setSaving(true);
    setFailed(false);
    try {
      await savedFilters.saveComposition(filterId, conditions);
      if (mainChips.getState().attachedFilterId === filterId) {
        mainChips.restorePlace({ ...chipsSnapshot(store.getState()), attachedFilterId: filterId, attachedConditions: conditions });
      }
      onClose();
    } catch (err) {
      console.error('[filters] failed to save the filter conditions', err);
      setFailed(true);
    } finally {
      setSaving(false);
    }
  };

  if (!ready) {
    return (
      <Group gap="xs" py="md" data-composition-loading="">
        <Loader size="xs" />
        <Text size="sm">{t('savedFilters.compositionLoading')}</Text>
      </Group>
    );
  }
  return (
    <div className="compositionEditor" data-composition-editor="">
      <TextInput
        label={t('savedFilters.compositionQueryLabel')}
        placeholder={t('savedFilters.compositionQueryPlaceholder')}
        value={chips.queryText}
        onChange={(event) => store.setQueryText(event.currentTarget.value)}
        rightSectionWidth={120}
        rightSection={
          <QueryOptionToggles
            exactMatch={chips.exactMatch}
            titleOnly={chips.titleOnly}
            onExactMatchChange={store.setExactMatch}
            onTitleOnlyChange={store.setTitleOnly}
          />
        }
        data-composition-query=""
      />
      <FilterChipsPanel chipsStore={store} onToggleTag={store.toggleTag} showSortGroupControls showEmptyTagsHint />
      {failed && (
        <Text size="sm" c="red" data-composition-error="">
          {t('savedFilters.compositionSaveError')}
        </Text>
      )}
      <Group justify="flex-end" gap="xs" mt="sm">
        <Button variant="default" onClick={onClose}>
          {t('savedFilters.nameModalCancel')}
        </Button>
        <Button onClick={() => void save()} disabled={!changed} loading={saving} data-composition-save="">
          {t('savedFilters.compositionSave')}
        </Button>
      </Group>
    </div>
  );
}
