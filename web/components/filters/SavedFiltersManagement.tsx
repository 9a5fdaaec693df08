import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../../platform/theme';
import { filtersMatching, nameTakenBy } from '../../domain/filters';
import { useFilterChipsStore, type FilterChipsSnapshot } from '../../stores/filter-chips';
import { useSavedFiltersStore, useSavedFiltersStoreApi, type SavedFilter, type SavedFiltersState } from '../../stores/saved-filters-store';
import { RowMenu, useRowContextMenu } from '../menus';
import {
  MANAGE_ROW_IGNORE,
  MANAGEMENT_GLYPHS,
  ManagementPage,
  ManagementRow,
  managementRowMenu,
  moveUpDownFor,
  PinnedRows,
  sortableSectionsFor,
  useSortableSections,
} from '../kit/management';
import { CompositionDialog } from './CompositionDialog';
import { DeleteFilterModal } from './DeleteFilterModal';
import { FilterNameInput } from './FilterNameInput';
import { FILTER_GLYPHS } from './filterGlyphs';
import { useApplySavedFilter } from './useApplySavedFilter';
import { useSavedFilterActions } from './useSavedFilterActions';
import './filters.css';

export interface SavedFiltersManagementProps {
  readonly editMode: boolean;
  readonly onToggleEditMode: () => void;
  readonly onShowList: () => void;
}

const pickFilters = (s: SavedFiltersState) => s.savedFilters;
const pickAttached = (s: FilterChipsSnapshot) => s.attachedFilterId;

/** The filters page of the sidebar: find or create, apply, pin, reorder, rename, edit conditions, delete. */
export function SavedFiltersManagement({ editMode, onToggleEditMode, onShowList }: SavedFiltersManagementProps) {
  const { t } = useTranslation();
  const store = useSavedFiltersStoreApi();
  const filters = useSavedFiltersStore(pickFilters);
  const attachedId = useFilterChipsStore(pickAttached);
  const actions = useSavedFilterActions();
  const apply = useApplySavedFilter();
  const [search, setSearch] = useState('');
  const [renamingId, setRenamingId] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ id: string; x: number; y: number } | null>(null);
  const [deleting, setDeleting] = useState<SavedFilter | null>(null);
  const [composing, setComposing] = useState<SavedFilter | null>(null);

  useEffect(() => {
    store.loadSavedFilters().catch((err: unknown) => console.error('[filters] failed to load the saved filters', err));
  }, [store]);

  const trimmed = search.trim();
  const shown = useMemo(() => filtersMatching(filters, search), [filters, search]);
  const pinned = shown.filter((f) => f.isPinned);
  const unpinned = shown.filter((f) => !f.isPinned);
  const pinnedIds = useMemo(() => pinned.map((f) => f.id), [pinned]);
  const creatable = trimmed !== '' && nameTakenBy(filters, trimmed) === undefined;
  const sortable = editMode && trimmed === '' && pinned.length > 0;
  const sections = useMemo(() => sortableSectionsFor(sortable, pinnedIds), [sortable, pinnedIds]);
  const dnd = useSortableSections({ sections, onReorder: actions.reorder, keyboardSensor: true });
  const rowMenu = useRowContextMenu({ onOpen: (id, x, y) => setMenu({ id, x, y }), ignoreFrom: MANAGE_ROW_IGNORE });

  const create = () => {
    if (!creatable) return;
    setSearch('');
    actions.create(trimmed);
  };
  const applyFromRow = (id: string) => {
    onShowList();
    apply(id).catch((err: unknown) => console.error('[filters] failed to apply the saved filter', err));
  };

  const rowOf = (filter: SavedFilter) => (
    <ManagementRow
      key={filter.id}
      id={filter.id}
      testKey={filter.name}
      editMode={editMode}
      sortable={sortable && filter.isPinned}
      highlighted={filter.id === attachedId}
      drop={dnd.dropIndicatorFor(filter.id)}
      onContextMenu={rowMenu.handleContextMenu}
      touchMenu={rowMenu.touchMenu}
      pinned={filter.isPinned}
      onTogglePin={() => actions.togglePin(filter)}
      pinTestId="saved-filter-pin"
      name={filter.name}
      icon={(filled) => <Icon codePoint={FILTER_GLYPHS.savedFilter} size="md" className="manageRowIcon" filled={filled} />}
      iconFilled={filter.id === attachedId}
      nameProps={{
        'aria-label': editMode ? `${t('savedFilters.rename')}: ${filter.name}` : filter.name,
        'aria-current': filter.id === attachedId || undefined,
        'data-saved-filter-name': filter.name,
      }}
      onNameClick={() => (editMode ? setRenamingId(filter.id) : applyFromRow(filter.id))}
      renameField={
        renamingId === filter.id ? (
          <FilterNameInput
            filter={filter}
            filters={filters}
            onRename={(name) => {
              setRenamingId(null);
              actions.rename(filter, name);
            }}
            onDone={() => setRenamingId(null)}
          />
        ) : null
      }
      editActions={[
        {
          label: t('savedFilters.editComposition'),
          glyph: MANAGEMENT_GLYPHS.tune,
          onClick: () => setComposing(filter),
          testId: 'saved-filter-edit-composition',
        },
        { label: t('actions.delete'), glyph: MANAGEMENT_GLYPHS.delete, onClick: () => setDeleting(filter), testId: 'saved-filter-delete' },
      ]}
    />
  );

  let body;
  if (filters.length === 0) body = <div className="manageEmpty">{t('savedFilters.noSavedFilters')}</div>;
  else if (shown.length === 0) body = <div className="manageEmpty">{t('savedFilters.searchNoResults')}</div>;
  else {
    body = (
      <>
        <PinnedRows sortable={sortable} dndContextProps={dnd.dndContextProps} ids={pinnedIds}>
          {pinned.map(rowOf)}
        </PinnedRows>
        {pinned.length > 0 && unpinned.length > 0 && <div className="manageDivider" role="separator" />}
        {unpinned.map(rowOf)}
      </>
    );
  }

  const menuFilter = menu === null ? undefined : filters.find((f) => f.id === menu.id);
  const moves = menuFilter !== undefined && trimmed === '' && menuFilter.isPinned ? moveUpDownFor(pinnedIds, menuFilter.id) : null;
  const moveBy = (id: string, to: { beforeId: string | null; afterId: string | null } | null) =>
    to === null ? null : () => actions.reorder(id, to.beforeId, to.afterId);

  return (
    <ManagementPage
      pageAttribute="data-filters-management"
      title={t('savedFilters.managementTitle')}
      editMode={editMode}
      editModeLabels={{ on: t('savedFilters.editModeOn'), off: t('savedFilters.editModeOff') }}
      onToggleEditMode={onToggleEditMode}
      editModeTestId="filters-edit-mode"
      search={search}
      onSearchChange={setSearch}
      searchPlaceholder={t('savedFilters.searchPlaceholder')}
      searchAttribute="data-filter-create-input"
      create={{
        label: t('savedFilters.createTitle'),
        enabled: creatable,
        onCreate: create,
        testId: 'filters-create',
        hint: t('savedFilters.createHint', { name: trimmed }),
      }}
      listAttribute="data-filters-list"
      list={body}
    >
      {menu !== null && menuFilter !== undefined && (
        <RowMenu
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
          items={managementRowMenu({
            t,
            isPinned: menuFilter.isPinned,
            onTogglePin: () => actions.togglePin(menuFilter),
            ...(trimmed === '' && menuFilter.isPinned
              ? { onMoveUp: moveBy(menuFilter.id, moves?.up ?? null), onMoveDown: moveBy(menuFilter.id, moves?.down ?? null) }
              : {}),
            onRename: () => setRenamingId(menuFilter.id),
            onEditComposition: () => setComposing(menuFilter),
            onDelete: () => setDeleting(menuFilter),
          })}
        />
      )}
      <DeleteFilterModal
        filter={deleting}
        onCancel={() => setDeleting(null)}
        onConfirm={(filter) => {
          setDeleting(null);
          actions.remove(filter);
        }}
      />
      <CompositionDialog filter={composing} onClose={() => setComposing(null)} />
    </ManagementPage>
  );
}
