import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore, type MouseEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { isColorKey } from '../../domain/colors/colorKeys';
import type { DictionaryCountsStore } from '../../domain/counts';
import { arrangeDrawings, type GalleryZoom } from '../../domain/drawings-gallery';
import { effectiveGroupBy, groupDirection, groupingDateField, type Grouping, type OrderChips } from '../../domain/notes-place';
import { menuTargetIds } from '../../domain/selection';
import { usePlatformAdapter } from '../../platform/adapter';
import {
  drawingsGalleryZoomSetting,
  drawingsOrderSetting,
  drawingsViewModeSetting,
  useSetting,
  weekStartSetting,
} from '../../platform/settings';
import { useDrawingsStore, useDrawingsStoreApi, type DrawingsView } from '../../stores/drawings-store';
import { createFilterChipsStore, hasActiveConditions, orderMemoryOf } from '../../stores/filter-chips';
import type { FilterChipsState, FilterChipsStore } from '../../stores/filter-chips';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { useTagsStore, useTagsStoreApi } from '../../stores/tags-store';
import { usePlaceDictionaryCounts } from '../filters';
import { GLYPHS } from '../kit/icons';
import { QUERY_DEBOUNCE_MS } from '../notes';
import { NO_TAGS } from '../list-place/cardContext';
import { OrderMenu } from '../list-place/OrderMenu';
import { PlaceStatusPage } from '../list-place/PlaceStatusPage';
import { isOnScrollbar } from '../list-place/scrollbarZone';
import { TimelineStrip } from '../list-place/TimelineStrip';
import { useDebouncedValue } from '@mantine/hooks';
import type { ScrollMemory } from '../list-place/useVirtualScroll';
import { ViewModeToggle } from '../list-place/ViewModeToggle';
import { ViewSwitcher } from '../list-place/ViewSwitcher';
import type { FacetFrameProps } from '../list-place/facetFrameProps';
import { EntityTagsColorPopover, type TagsColorAnchor, type TagsColorTarget } from '../selection/EntityTagsColorPopover';
import { useMultiselect } from '../selection/useMultiselect';
import type { DrawingCardContext } from './drawingCardContext';
import { DrawingsViewContent, type DrawingsViewHandle } from './DrawingsViewContent';
import { withoutTrailingMention, type DrawingsFacetInput } from './drawingsScope';
import { DrawingPlaceMenu, DrawingSelectionActions, NewDrawingAction, RenameField } from './placeActions';
import { GalleryZoomMenu } from './GalleryZoomMenu';
import { useColorScheme } from './useColorScheme';
import { useDrawingsQuery } from './useDrawingsQuery';
import { PlaceFailure } from '../list-place/PlaceFailure';

interface DrawingsViewHeader {
  readonly title: ReactNode;
  readonly searchPlaceholder: string;
  readonly primaryAction: ReactNode | null;
}

interface DrawingsViewEntity extends FacetFrameProps {
  readonly dictionaryCounts: DictionaryCountsStore | null;
  /** The drawings place shows no chips row. */
  readonly noChipsRow: boolean;
}

export interface DrawingsViewModel {
  readonly header: DrawingsViewHeader;
  readonly entity: DrawingsViewEntity;
  readonly listedIds: readonly string[];
}

interface MenuState {
  readonly ids: readonly string[];
  readonly x: number;
  readonly y: number;
  /** The pressed card or row. */
  readonly element: HTMLElement | null;
}

function itemOf(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? target.closest<HTMLElement>('[data-drawing-card], [data-drawing-row]') : null;
}

const SEGMENT_GLYPHS: Readonly<Record<DrawingsView, number>> = { drawings: GLYPHS.drawings, archive: GLYPHS.archive };

/** The place's own chips store, its order kept in the order setting and adopted again when another page writes it. */
function usePlaceChipsStore(facet: DrawingsFacetInput | undefined): FilterChipsStore {
  const adapter = usePlatformAdapter();
  const [own] = useState(() =>
    facet === undefined ? createFilterChipsStore({ orderMemory: orderMemoryOf(adapter, drawingsOrderSetting) }) : null,
  );
  useEffect(() => {
    if (own === null) return;
    return drawingsOrderSetting.subscribe(() => own.adoptOrderMemory());
  }, [own]);
  return facet?.chipsStore ?? (own as FilterChipsStore);
}

/**
 * A drawings view: the drawings place when called without input, else the drawing facet of the
 * trash or of the open items. Answers the header and the frame the place frame takes.
 */
export function useDrawingsView(facet?: DrawingsFacetInput): DrawingsViewModel {
  const { t } = useTranslation();
  const adapter = usePlatformAdapter();
  const store = useDrawingsStoreApi();
  const notesStore = useNotesStoreApi();
  const chipsStore = usePlaceChipsStore(facet);
  const chips: FilterChipsState = useSyncExternalStore(chipsStore.subscribe, chipsStore.getState, chipsStore.getState);
  const [ownDebounced] = useDebouncedValue(chips.queryText, QUERY_DEBOUNCE_MS);
  const debouncedQuery = facet?.debouncedQuery ?? ownDebounced;
  const scope = facet?.scope ?? null;
  const storeView = useDrawingsStore((s) => s.view);
  const placeList = useDrawingsStore((s) => s.drawings);
  const facetList = useDrawingsStore((s) => s.placeDrawings);
  const drawingsById = useDrawingsStore((s) => s.drawingsById);
  const thumbVersions = useDrawingsStore((s) => s.thumbVersionById);
  const segmentCounts = useDrawingsStore((s) => s.segmentCounts);
  const placeListError = useDrawingsStore((s) => s.listError);
  const facetListError = useDrawingsStore((s) => s.placeListError);
  const viewMode = useSetting(drawingsViewModeSetting);
  const step = useSetting(drawingsGalleryZoomSetting);
  const weekStart = useSetting(weekStartSetting);
  const scheme = useColorScheme();

  const placeKind = scope?.kind ?? storeView;
  const inTrash = placeKind === 'trash';
  const pinnedSection = scope === null && storeView === 'drawings' && viewMode === 'gallery';
  const query = useDrawingsQuery({ view: storeView, scope, chips, debouncedQuery, pinnedSection });
  const drawings = scope === null ? placeList : facetList;
  const listedIds = useMemo(() => drawings.map((d) => d.id), [drawings]);

  // Order and grouping.
  const orderChips: OrderChips = {
    queryText: debouncedQuery,
    sortBy: chips.sortBy,
    sortDirection: chips.sortDirection,
    groupBy: chips.groupBy,
  };
  const groupBy = placeKind === 'opened' ? 'none' : effectiveGroupBy(orderChips, 'drawings', inTrash);
  const field = groupingDateField(orderChips, 'drawings', inTrash);
  const direction = groupDirection(orderChips);
  const grouping = useMemo<Grouping | null>(
    () => (groupBy === 'none' || field === null ? null : { granularity: groupBy, field, direction, weekStart }),
    [groupBy, field, direction, weekStart],
  );
  const arrangement = useMemo(() => arrangeDrawings(drawings, pinnedSection, grouping), [drawings, pinnedSection, grouping]);

  // Tags of the shown drawings.
  const tagsStore = useTagsStoreApi();
  const tagsById = useTagsStore(useCallback((s) => s.drawingTagsByDrawingId, []));
  useEffect(() => {
    if (listedIds.length === 0) return;
    tagsStore
      .loadTagsForDrawings(listedIds)
      .catch((err: unknown) => console.error('[tags] failed to load the tags of the listed drawings', err));
  }, [tagsStore, listedIds]);
  const tagsOf = useCallback((id: string) => tagsById.get(id) ?? NO_TAGS, [tagsById]);

  // Opening and selection.
  const open = useCallback(
    (id: string) => {
      notesStore.openDrawingTab(id).catch((err: unknown) => console.error('[drawings] failed to open the drawing', err));
    },
    [notesStore],
  );
  const orderedRef = useRef(arrangement.orderedIds);
  orderedRef.current = arrangement.orderedIds;
  const selection = useMultiselect({
    bucketOf: () => orderedRef.current,
    getAllIds: () => orderedRef.current,
    rangeMode: 'add',
    ctrlFirst: true,
    onPlain: open,
    resetKey: query.key,
    rows: listedIds,
  });

  // Renaming ends when the query changes.
  const [renamingId, setRenamingId] = useState<string | null>(null);
  useEffect(() => setRenamingId(null), [query.key]);
  const [menu, setMenu] = useState<MenuState | null>(null);
  const { selectionMode, selectedIds } = selection;
  const onContextMenu = useCallback(
    (id: string, event: MouseEvent) => {
      event.preventDefault();
      const ids = menuTargetIds(id, selectionMode, selectedIds);
      setMenu({ ids, x: event.clientX, y: event.clientY, element: itemOf(event.target) });
    },
    [selectionMode, selectedIds],
  );
  const [popover, setPopover] = useState<TagsColorTarget | null>(null);
  const onEditTagsColor = useCallback(
    (id: string, mode: 'tags' | 'color', anchor: TagsColorAnchor) => {
      const drawing = store.getState().drawingsById.get(id);
      if (drawing === undefined) return;
      setPopover({
        kind: 'drawing',
        entityId: id,
        mode,
        color: isColorKey(drawing.color) ? drawing.color : 'default',
        anchor,
        writeColor: (color) => store.setDrawingColor(id, color),
      });
    },
    [store],
  );

  const openTabs = useNotesStore((s) => s.openDrawingIdsSet);
  const windowed = useNotesStore((s) => s.windowedDrawingIdsSet);
  const [now] = useState(() => Date.now());
  const focusMemory = useRef<{ id: string | null }>({ id: null }).current;
  const untitled = t('drawingPanel.untitled');
  const thumbnailMissing = t('drawings.backdropMissing');
  const labels = useMemo(() => ({ untitled, thumbnailMissing }), [untitled, thumbnailMissing]);
  const context = useMemo<DrawingCardContext>(
    () => ({
      drawingsById,
      thumbVersionOf: (id) => thumbVersions.get(id) ?? null,
      scheme,
      isOpen: (id) => openTabs.has(id) || windowed.has(id),
      isInWindow: (id) => windowed.has(id),
      selectionMode,
      selectedIds,
      tagsOf,
      renamingId,
      renameField: (id, size) => <RenameField id={id} size={size} onDone={() => setRenamingId(null)} />,
      onActivate: selection.handleActivate,
      onDoubleClick: (id) => notesStore.pinDrawingPreview(id),
      onContextMenu,
      now,
      focusMemory,
      labels,
    }),
    [
      drawingsById,
      thumbVersions,
      scheme,
      openTabs,
      windowed,
      selectionMode,
      selectedIds,
      tagsOf,
      renamingId,
      selection.handleActivate,
      notesStore,
      onContextMenu,
      now,
      focusMemory,
      labels,
    ],
  );

  // Zoom: the step is stored; the gallery keeps the row at the top in view.
  const viewHandle = useRef<DrawingsViewHandle | null>(null);
  const setStep = useCallback(
    (next: GalleryZoom) => {
      if (next === drawingsGalleryZoomSetting.get(adapter)) return;
      viewHandle.current?.rememberAnchor();
      drawingsGalleryZoomSetting.set(adapter, next);
    },
    [adapter],
  );

  // Empty states.
  const narrowed = chips.queryText.trim() !== '' || debouncedQuery.trim() !== '' || hasActiveConditions(chips);
  let emptyContent: ReactNode = null;
  const loadError = scope === null ? placeListError : facetListError;
  // A read that failed leaves no list that answers another query: the place says what failed.
  if (loadError !== null && drawings.length === 0)
    emptyContent = <PlaceFailure title={t(narrowed ? 'database.searchFailed' : 'database.listReadFailed')} error={loadError} />;
  else if (query.settled && drawings.length === 0) {
    if (narrowed) emptyContent = <p className="placeEmptyText">{t('drawings.emptyState.noResults')}</p>;
    else if (placeKind === 'trash' || placeKind === 'opened')
      emptyContent = (
        <p className="placeEmptyText">{t(placeKind === 'trash' ? 'drawings.emptyState.trash' : 'drawings.emptyState.opened')}</p>
      );
    else {
      const kind = placeKind === 'archive' ? 'drawingsArchive' : 'drawings';
      emptyContent = (
        <PlaceStatusPage
          glyph={GLYPHS.drawings}
          title={t(`sectionEmpty.${kind}.title`)}
          description={t(`sectionEmpty.${kind}.description`)}
        />
      );
    }
  }

  const scrollMemory = useRef<ScrollMemory>(new Map()).current;
  const content = (
    <DrawingsViewContent
      mode={viewMode}
      step={step}
      onStep={setStep}
      arrangement={arrangement}
      grouping={grouping}
      weekStart={weekStart}
      context={context}
      emptyContent={emptyContent}
      scrollMemory={scrollMemory}
      memoryKey={`${placeKind}:${viewMode}`}
      measureKey={query.key}
      handleRef={viewHandle}
    />
  );

  const beforeContent =
    grouping !== null && arrangement.periods !== null && drawings.length > 0 ? (
      <TimelineStrip
        items={new Set(arrangement.periods.keys())}
        groupBy={grouping.granularity}
        weekStart={weekStart}
        onSegmentClick={(key) => viewHandle.current?.scrollToPeriod(key)}
      />
    ) : undefined;

  const rightActions = (
    <div className="placeRightActions" data-action-group>
      <ViewModeToggle
        value={viewMode}
        ariaLabel={t('drawings.viewMode.label')}
        onChange={(mode) => drawingsViewModeSetting.set(adapter, mode)}
        options={[
          { value: 'gallery', glyph: GLYPHS.gridView, label: t('drawings.viewMode.gallery') },
          { value: 'list', glyph: GLYPHS.listView, label: t('drawings.viewMode.list') },
        ]}
      />
      <OrderMenu
        chipsStore={chipsStore}
        subject={{ entity: 'drawing', trash: inTrash, opened: placeKind === 'opened' }}
        hasPinnedSection={arrangement.pinned.length > 0}
      />
      <GalleryZoomMenu step={step} onChange={setStep} disabled={viewMode !== 'gallery'} />
    </div>
  );

  const exit = selection.exit;
  const onContentMouseDown = useCallback(
    (event: MouseEvent<HTMLDivElement>) => {
      const target = event.target as Element | null;
      if (target?.closest?.('[data-drawing-card], [data-drawing-row]')) return;
      if (isOnScrollbar(event)) return;
      exit();
    },
    [exit],
  );

  const countsQuery = useMemo(
    () =>
      scope === null
        ? null
        : {
            kind: 'drawing' as const,
            query: {
              ...(scope.kind === 'trash' ? { view: 'trash' as const } : { openedIds: scope.openedIds }),
              queryText: withoutTrailingMention(debouncedQuery),
            },
          },
    [scope, debouncedQuery],
  );
  const dictionaryCounts = usePlaceDictionaryCounts(countsQuery);

  const entity: DrawingsViewEntity = {
    search: {
      value: chips.queryText,
      onChange: (text: string) => chipsStore.setQueryText(text),
      showClear: chips.queryText !== '',
      onClear: () => chipsStore.setQueryText(''),
    },
    rightActions,
    beforeContent,
    content,
    selectionBar: selectionMode ? (
      <DrawingSelectionActions ids={selection.liveRowIds} shownIds={listedIds} onSelectAll={selection.selectAll} onCancel={exit} />
    ) : undefined,
    overlays: (
      <>
        {menu !== null && (
          <DrawingPlaceMenu
            ids={menu.ids}
            x={menu.x}
            y={menu.y}
            onClose={() => setMenu(null)}
            onRename={setRenamingId}
            shownIds={listedIds}
            onEnterSelection={selection.enterWith}
            onDeleted={exit}
            anchor={menu.element}
            onEditTagsColor={onEditTagsColor}
          />
        )}
        <EntityTagsColorPopover target={popover} onClose={() => setPopover(null)} />
      </>
    ),
    onContentMouseDown,
    chips: scope === null ? undefined : { store: chipsStore, dictionaryCounts },
    dictionaryCounts: scope === null ? null : dictionaryCounts,
    noChipsRow: scope === null,
  };

  const header: DrawingsViewHeader = {
    title:
      scope === null ? (
        <ViewSwitcher
          value={storeView}
          ariaLabel={t('drawings.pageTitle.drawings')}
          onChange={(next: DrawingsView) => {
            store.setView(next).catch((err: unknown) => console.error('[drawings] failed to switch the drawings view', err));
          }}
          segments={(['drawings', 'archive'] as const).map((segment) => {
            const count = segmentCounts?.[segment] ?? 0;
            return {
              value: segment,
              glyph: SEGMENT_GLYPHS[segment],
              label: t(`drawings.pageTitle.${segment}`),
              count,
              disabled: count === 0,
            };
          })}
        />
      ) : null,
    searchPlaceholder: t(`drawings.searchPlaceholder.${placeKind}`),
    primaryAction: scope === null ? <NewDrawingAction /> : null,
  };

  return { header, entity, listedIds };
}
