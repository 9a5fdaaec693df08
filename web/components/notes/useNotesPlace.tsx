import { Button } from '@mantine/core';
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import {
  dateLanguage,
  effectiveGroupBy,
  groupDirection,
  groupingDateField,
  type Grouping,
  type OrderChips,
} from '../../domain/notes-place';
import { activeNoteIdOf, groupHolding, noteRef } from '../../domain/workspace';
import { usePlatformAdapter } from '../../platform/adapter';
import { reportFailure } from '../../platform/notifications';
import { reportWriteFailure } from '../../domain/database-health';
import { tabsEnabledSetting, useSetting, viewModeSetting, weekStartSetting } from '../../platform/settings';
import { Icon } from '../../platform/theme';
import { hasActiveConditions, useFilterChipsStore, useFilterChipsStoreApi } from '../../stores/filter-chips';
import { cachedNote, isFacetView, useNotesStore, useNotesStoreApi, type NotesView } from '../../stores/notes-store';
import { holdKeys, holdKeysFromPress } from '../kit/heldKeys';
import { GLYPHS } from '../kit/icons';
import { notesCountsSet, usePlaceDictionaryCounts, type PlaceChips } from '../filters';
import type { ScopeAllToggle } from '../place';
import type { SearchFieldSpec } from '../place/SearchField';
import { useNoteSelection } from '../selection';
import type { CardContext } from '../list-place/cardContext';
import { NotesGrid } from './NotesGrid';
import { NotesList } from './NotesList';
import { OrderMenu } from '../list-place/OrderMenu';
import { PlaceFailure } from '../list-place/PlaceFailure';
import { PlaceStatusPage } from '../list-place/PlaceStatusPage';
import { TimelineStrip } from '../list-place/TimelineStrip';
import type { NotesViewHandle } from './NotesRowsView';
import { useNotesSearch } from './useNotesSearch';
import { usePlaceRows } from './usePlaceRows';
import type { ScrollMemory } from '../list-place/useVirtualScroll';
import { ViewModeToggle } from '../list-place/ViewModeToggle';
import { ViewSwitcher } from '../list-place/ViewSwitcher';
import { isOnScrollbar } from '../list-place/scrollbarZone';
import { useListedIds } from './useListedIds';

const PLACEHOLDER_KEYS: Record<NotesView, string> = {
  notes: 'search.placeholder.notes',
  archive: 'search.placeholder.archive',
  trash: 'search.placeholder.trash',
  windows: 'search.placeholder.opened',
};

const EMPTY_TEXT_KEYS: Record<NotesView, string> = {
  notes: 'emptyState.notes',
  archive: 'emptyState.archive',
  trash: 'emptyState.trash',
  windows: 'emptyState.opened',
};

let firstContentMarked = false;

/** The place's first result is in the document (cards or its empty state): marked once per page. */
function markFirstContent(): void {
  if (firstContentMarked) return;
  firstContentMarked = true;
  performance.mark('kelpa:notes-first-content');
}

interface NotesPlaceFrame {
  readonly search: Omit<SearchFieldSpec, 'inputRef' | 'placeholder'>;
  readonly placeholder: string;
  readonly rightActions?: ReactNode;
  readonly beforeContent?: ReactNode;
  readonly content: ReactNode;
  readonly selectionBar?: ReactNode;
  readonly overlays?: ReactNode;
  readonly onContentMouseDown?: (event: MouseEvent<HTMLDivElement>) => void;
  readonly chips: PlaceChips;
}

export interface NotesPlaceModel {
  readonly title: ReactNode;
  readonly primaryAction: ReactNode | null;
  readonly scopeAll: ScopeAllToggle | null;
  readonly frame: NotesPlaceFrame;
  /** The ids the current search lists. */
  readonly listedIds: readonly string[];
  /** A filter condition narrows the list. */
  readonly narrowed: boolean;
  readonly settled: boolean;
}

/** Everything the notes place shows for the store's current view: header, frame and content. */
export function useNotesPlace(): NotesPlaceModel {
  const { t, i18n } = useTranslation();
  const store = useNotesStoreApi();
  const chipsStore = useFilterChipsStoreApi();
  const chips = useFilterChipsStore(useCallback((s) => s, []));
  const view = useNotesStore((s) => s.view);
  const notes = useNotesStore((s) => s.notes);
  const loadError = useNotesStore((s) => s.error);
  const counts = useNotesStore((s) => s.segmentCounts);
  const scopeAll = useNotesStore((s) => s.scopeAll);
  const snippets = useNotesStore((s) => s.searchSnippets);
  const titleSnippets = useNotesStore((s) => s.searchTitleSnippets);
  const snippetsExpected = useNotesStore((s) => s.searchHasSnippets);
  const openTabIds = useNotesStore((s) => s.openTabIds);
  const visible = useNotesStore((s) => s.visibleNoteIdsSet);
  const windowed = useNotesStore((s) => s.windowedNoteIdsSet);
  const workspace = useNotesStore((s) => s.workspace);
  const adapter = usePlatformAdapter();
  const tabsEnabled = useSetting(tabsEnabledSetting);
  const viewMode = useSetting(viewModeSetting);
  const weekStart = useSetting(weekStartSetting);
  const { debouncedQuery, searchKey, settled } = useNotesSearch(view, chips, tabsEnabled);
  const dictionaryCounts = usePlaceDictionaryCounts(notesCountsSet(view, debouncedQuery, chips));

  // Order and grouping.
  const orderChips: OrderChips = {
    queryText: debouncedQuery,
    sortBy: chips.sortBy,
    sortDirection: chips.sortDirection,
    groupBy: chips.groupBy,
  };
  const inTrash = view === 'trash';
  const groupable = view !== 'windows';
  const groupBy = groupable ? effectiveGroupBy(orderChips, 'notes', inTrash) : 'none';
  const field = groupingDateField(orderChips, 'notes', inTrash);
  const direction = groupDirection(orderChips);
  const grouping = useMemo<Grouping | null>(
    () => (groupBy === 'none' || field === null ? null : { granularity: groupBy, field, direction, weekStart }),
    [groupBy, field, direction, weekStart],
  );
  const pinnedApart = view === 'notes' || scopeAll;
  // The grid's rows are built for its column count, which the grid reports as it measures its width.
  const [gridColumns, setGridColumns] = useState<number | null>(null);
  const placeRows = usePlaceRows(notes, { pinnedApart, grouping, columns: viewMode === 'grid' ? gridColumns : null });
  // While the rows of a long list's rest are readied, the place shows and selects its start.
  const shownNotes = placeRows.notes;
  const listedIds = useListedIds(shownNotes);
  const pinnedIds = placeRows.rows[0]?.kind === 'pinned' ? placeRows.rows[0].itemIds : null;
  const queryTyped = chips.queryText.trim() !== '';

  const open = useCallback(
    (id: string) => {
      // An empty new note takes the focus once its editor shows it: what is typed meanwhile waits
      // for it. Opened elsewhere (its own window), it takes nothing here.
      const keys = cachedNote(store.getState(), id)?.content === '\n' ? holdKeys({ noteId: id }) : null;
      store
        .openNote(id)
        .then(() => {
          if (keys !== null && groupHolding(store.getState().workspace, noteRef(id)) === null) keys.cancel();
        })
        .catch((err: unknown) => {
          keys?.cancel();
          reportFailure(t, '[tabs] failed to save and close the previous note', 'editor.leavePreviousNoteFailedTitle', err);
        });
    },
    [store, t],
  );
  const selection = useNoteSelection({
    notes: shownNotes,
    restOf: placeRows.arriving ? notes.length : null,
    listedIds,
    orderedIds: placeRows.orderedIds,
    resetKey: searchKey,
    pinnedOrder: pinnedIds !== null && !queryTyped ? pinnedIds : null,
    onPlain: open,
  });
  const pinnedDraggable = pinnedIds !== null && !queryTyped && !selection.selectionMode;

  // Marks of the cards.
  const tabSet = useMemo(() => new Set(openTabIds), [openTabIds]);
  const isSelected = useCallback(
    (id: string) => windowed.has(id) || (tabsEnabled ? tabSet.has(id) || visible.has(id) : visible.has(id)),
    [windowed, tabsEnabled, tabSet, visible],
  );
  const isInWindow = useCallback((id: string) => windowed.has(id) || (tabsEnabled && tabSet.has(id)), [windowed, tabsEnabled, tabSet]);
  const onDoubleClick = useCallback(
    (id: string) => {
      const group = store.getState().workspace.groups.find((g) => g.previewTabId?.kind === 'note' && g.previewTabId.id === id);
      if (group !== undefined) store.pinPreview(group.id);
    },
    [store],
  );
  // The store's cache holds the records of the cards on screen and of those that left it lately: a
  // save of one note does not index the whole list again. Each card follows its own record
  // (NoteItem), so the context stays the same when one record changes and the other cards do not
  // render again.
  const noteOf = useCallback((id: string) => cachedNote(store.getState(), id) ?? undefined, [store]);

  const [now] = useState(() => Date.now());
  const cardDateLanguage = dateLanguage(i18n.language);
  const emptyBodyText = t('notesGrid.emptyBody');
  const context = useMemo<CardContext>(
    () => ({
      noteOf,
      isSelected,
      isInWindow,
      selectionMode: selection.selectionMode,
      selectedIds: selection.selectedIds,
      snippets,
      titleSnippets,
      snippetsExpected,
      onCardClick: selection.onCardClick,
      onDoubleClick,
      onContextMenu: selection.onContextMenu,
      touchMenu: selection.touchMenu,
      openMenuAt: selection.openMenuAt,
      now,
      dateLanguage: cardDateLanguage,
      emptyBodyText,
    }),
    [
      noteOf,
      isSelected,
      isInWindow,
      selection.selectionMode,
      selection.selectedIds,
      snippets,
      titleSnippets,
      snippetsExpected,
      selection.onCardClick,
      onDoubleClick,
      selection.onContextMenu,
      selection.touchMenu,
      selection.openMenuAt,
      now,
      cardDateLanguage,
      emptyBodyText,
    ],
  );
  const onReorder = useCallback(
    (id: string, beforeId: string | null, afterId: string | null) => {
      store.reorderNote(id, beforeId, afterId).catch((err: unknown) => console.error('[notes] failed to reorder the pinned notes', err));
    },
    [store],
  );

  // Empty content.
  const narrowed = debouncedQuery.trim() !== '' || hasActiveConditions(chips);
  let emptyContent: ReactNode = null;
  // A read that failed leaves no list that answers another query: the place says what failed.
  if (loadError !== null)
    emptyContent = <PlaceFailure title={t(narrowed ? 'database.searchFailed' : 'database.listReadFailed')} error={loadError} />;
  else if (settled) {
    if (narrowed) emptyContent = <p className="placeEmptyText">{t('emptyState.noResults')}</p>;
    else if (view === 'notes' || view === 'archive')
      emptyContent = (
        <PlaceStatusPage
          glyph={view === 'notes' ? GLYPHS.emptyNotes : GLYPHS.archive}
          title={t(`sectionEmpty.${view}.title`)}
          description={t(`sectionEmpty.${view}.description`)}
        />
      );
    else emptyContent = <p className="placeEmptyText">{t(EMPTY_TEXT_KEYS[view])}</p>;
  }
  // Marked once the result is in the document, not while it renders: a long first render is done
  // in slices, between which the window draws frames that do not show it yet.
  const hasResult = notes.length > 0 || settled || loadError !== null;
  useLayoutEffect(() => {
    if (hasResult) markFirstContent();
  }, [hasResult]);

  const scrollMemory = useRef<ScrollMemory>(new Map()).current;
  const viewHandle = useRef<NotesViewHandle | null>(null);
  const resultVersion = useResultVersion(placeRows.rows);
  const viewProps = {
    rows: placeRows.rows,
    context,
    grouping,
    weekStart,
    pinnedDraggable,
    onReorder,
    virtualized: view !== 'windows',
    emptyContent,
    scrollMemory,
    memoryKey: `${view}:${viewMode}`,
    scrollKey: `${view}:${[...visible].join(',')}:${pinnedApart}`,
    activeNoteId: activeNoteIdOf(workspace),
    measureKey: `${groupBy}:${field ?? ''}:${direction}:${pinnedApart}:${resultVersion}`,
    handleRef: viewHandle,
    onColumns: setGridColumns,
  };
  const content = viewMode === 'list' ? <NotesList {...viewProps} /> : <NotesGrid {...viewProps} />;

  const showTimeline = grouping !== null && notes.length > 0;
  const beforeContent = showTimeline ? (
    <TimelineStrip
      items={new Set(placeRows.periods.keys())}
      groupBy={grouping.granularity}
      weekStart={weekStart}
      onSegmentClick={(key) => viewHandle.current?.scrollToPeriod(key)}
    />
  ) : undefined;

  const hasPinnedSection = pinnedIds !== null && pinnedIds.length > 0;
  // The top bar's parts are kept from render to render while what they show stays: a save of the
  // open note gives the place a new list, and rendering them again took a large part of its frame.
  const opened = view === 'windows';
  const rightActions = useMemo(
    () => (
      <div className="placeRightActions" data-action-group>
        <ViewModeToggle
          value={viewMode}
          onChange={(mode) => viewModeSetting.set(adapter, mode)}
          ariaLabel={t('viewMode.label')}
          options={[
            { value: 'grid', glyph: GLYPHS.gridView, label: t('viewMode.grid') },
            { value: 'list', glyph: GLYPHS.listView, label: t('viewMode.list') },
          ]}
        />
        <OrderMenu chipsStore={chipsStore} subject={{ entity: 'note', trash: inTrash, opened }} hasPinnedSection={hasPinnedSection} />
      </div>
    ),
    [viewMode, adapter, t, chipsStore, inTrash, opened, hasPinnedSection],
  );

  const title = useMemo(
    () =>
      view === 'notes' || view === 'archive' ? (
        <ViewSwitcher
          value={view}
          ariaLabel={t('pageTitle.notes')}
          onChange={(next) => void store.setView(next).catch((err: unknown) => console.error('[notes] failed to load the place', err))}
          segments={(['notes', 'archive'] as const).map((segment) => {
            const count = counts?.[segment] ?? 0;
            return {
              value: segment,
              glyph: segment === 'notes' ? GLYPHS.notes : GLYPHS.archive,
              label: t(`nav.${segment}`),
              count,
              disabled: count === 0,
            };
          })}
        />
      ) : (
        <span className="placeTitleText">
          <Icon codePoint={view === 'trash' ? GLYPHS.trash : GLYPHS.opened} size="lg" />
          <span className="ladderHideFrom2">{t(view === 'trash' ? 'pageTitle.trash' : 'pageTitle.opened')}</span>
        </span>
      ),
    [view, counts, store, t],
  );
  const primaryAction = useMemo(() => {
    if (isFacetView(view)) return null;
    const onNewNote = () => {
      const fromArchive = view === 'archive' && !scopeAll;
      const keys = holdKeys();
      store
        .createNote({ content: '\n', contentType: 'text' })
        .then(async (note) => {
          if (fromArchive) store.registerPendingMembership(note.id, 'archive');
          else if (view !== 'notes' && view !== 'archive') await store.setView('notes');
          await store.openNote(note.id);
        })
        .catch((err: unknown) => {
          keys.cancel();
          reportWriteFailure(t, '[notes] failed to create a note in the panel', 'editor.createNoteFailedTitle', err);
        });
    };
    return (
      <Button
        leftSection={<Icon codePoint={GLYPHS.newNote} size="md" />}
        onPointerDown={(event) => holdKeysFromPress(event)}
        onClick={onNewNote}
        data-testid="new-note"
      >
        <span className="ladderHideFrom4">{t('actions.newNote')}</span>
      </Button>
    );
  }, [view, scopeAll, store, t]);
  const scopeAllToggle: ScopeAllToggle | null =
    scopeAll && (view === 'notes' || view === 'archive') ? { label: t('pageTitle.notes'), count: notes.length } : null;

  const exit = selection.exit;
  const onContentMouseDown = useCallback(
    (event: MouseEvent<HTMLDivElement>) => {
      const target = event.target as Element | null;
      if (target?.closest?.('[data-note-card], [data-note-row]')) return;
      if (isOnScrollbar(event)) return;
      exit();
    },
    [exit],
  );

  return {
    title,
    primaryAction,
    scopeAll: scopeAllToggle,
    frame: {
      search: {
        value: chips.queryText,
        onChange: chipsStore.setQueryText,
        showClear: chips.queryText !== '',
        onClear: () => chipsStore.setQueryText(''),
      },
      placeholder: t(scopeAll ? 'search.placeholder.all' : PLACEHOLDER_KEYS[view]),
      rightActions,
      beforeContent,
      content,
      selectionBar: selection.selectionBar,
      overlays: selection.overlays,
      onContentMouseDown,
      // Saving is offered where a filter makes sense: not for the notes open in windows.
      chips: { store: chipsStore, offerSaving: view !== 'windows', dictionaryCounts },
    },
    listedIds,
    narrowed,
    settled,
  };
}

const versions = new WeakMap<object, number>();
let nextVersion = 1;

/**
 * A number that changes whenever the place's rows are new. A save that leaves every note in its
 * place keeps the rows, and with them the heights measured for them.
 */
function useResultVersion(rows: readonly object[]): number {
  let version = versions.get(rows);
  if (version === undefined) {
    version = nextVersion++;
    versions.set(rows, version);
  }
  return version;
}
