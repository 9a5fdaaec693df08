import { Button } from '@mantine/core';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { buildAppliedFilter, conditionsFromChips } from '../../feature/search-and-filters';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { weekStartSetting } from '../../platform/settings';
import { canSaveAsFilter, conditionsChanged, hasActiveConditions, type FilterChipsStore } from '../../stores/filter-chips';
import { useSavedFiltersStore, useSavedFiltersStoreApi } from '../../stores/saved-filters-store';
import { SaveFilterDialog } from './SaveFilterDialog';
import { useChipsState } from './useChipsState';
import { tooltipProps } from '../../platform/theme';

export interface FilterPanelHeaderProps {
  readonly chipsStore: FilterChipsStore;
  /** The place offers saving its chips as a filter. */
  readonly offerSaving: boolean;
  /** The name dialog opened or closed (the panel stays open meanwhile). */
  readonly onDialogChange?: (open: boolean) => void;
}

/** The panel's title, the attached filter's name with its changed dot, and save, save as and reset. */
export function FilterPanelHeader({ chipsStore, offerSaving, onDialogChange }: FilterPanelHeaderProps) {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const chips = useChipsState(chipsStore);
  const savedFiltersApi = useSavedFiltersStoreApi();
  const savedFilters = useSavedFiltersStore((s) => s.savedFilters);
  const [naming, setNamingState] = useState(false);
  const setNaming = (open: boolean) => {
    setNamingState(open);
    onDialogChange?.(open);
  };
  const [saving, setSaving] = useState(false);

  const attachedId = chips.attachedFilterId;
  const attachedName =
    attachedId === null ? null : (savedFilters.find((f) => f.id === attachedId)?.name ?? t('search.chips.attachedGeneric'));
  const changed = conditionsChanged(chips);

  const saveAs = async (name: string) => {
    const conditions = conditionsFromChips(chipsStore.getState(), { scope: 'notes' });
    try {
      const created = await savedFiltersApi.createSavedFilter({ ...conditions, name, hasAttachments: null });
      chipsStore.applyFilter(buildAppliedFilter(created.id, conditions, Date.now(), weekStartSetting.get(adapter)));
      setNaming(false);
    } catch (err) {
      reportFailure(t, '[notes] failed to save the filter as', 'savedFilters.saveAsFailedTitle', err);
    }
  };

  const save = async () => {
    const state = chipsStore.getState();
    if (state.attachedFilterId === null || state.attachedConditions === null || saving) return;
    const filterId = state.attachedFilterId;
    const conditions = conditionsFromChips(state, { scope: state.attachedConditions.scope });
    setSaving(true);
    try {
      await savedFiltersApi.saveComposition(filterId, conditions);
      if (chipsStore.getState().attachedFilterId === filterId) chipsStore.commitAttachedConditions(conditions);
    } catch (err) {
      reportFailure(t, '[notes] failed to save the filter place', 'savedFilters.placeSaveFailedTitle', err);
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="filterPanelHeader">
      <span className="filterPanelTitle">{t('search.chips.title')}</span>
      {attachedName !== null && (
        <span className="filterNamePill" data-filter-name-pill="">
          <span className="filterNamePillText">{attachedName}</span>
          {changed && (
            <span
              {...tooltipProps(t('search.chips.filterChanged'))}
              className="filterChangedDot"
              role="img"
              aria-label={t('search.chips.filterChanged')}
              data-filter-changed-dot=""
            />
          )}
        </span>
      )}
      <span className="filterPanelHeaderSpacer" />
      {offerSaving && changed && (
        <Button
          size="compact-xs"
          variant="light"
          loading={saving}
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => void save()}
          data-filter-save=""
        >
          {t('search.chips.save')}
        </Button>
      )}
      {offerSaving && canSaveAsFilter(chips) && (
        <Button
          size="compact-xs"
          variant="subtle"
          onMouseDown={(e) => e.preventDefault()}
          onClick={() => setNaming(true)}
          data-filter-save-as=""
        >
          {t('search.chips.saveAs')}
        </Button>
      )}
      {(hasActiveConditions(chips) || attachedId !== null) && (
        <Button
          size="compact-xs"
          variant="subtle"
          color="gray"
          onMouseDown={(e) => e.preventDefault()}
          onClick={chipsStore.resetConditions}
          data-filter-reset=""
        >
          {t('search.chips.reset')}
        </Button>
      )}
      <SaveFilterDialog opened={naming} onCancel={() => setNaming(false)} onConfirm={(name) => void saveAs(name)} />
    </div>
  );
}
