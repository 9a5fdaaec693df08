import { useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { explicitOrder } from '../../domain/notes-place';
import { menuTargetIds } from '../../domain/selection';
import { reportFailure } from '../../platform/notifications';
import {
  chipConditionsOf,
  hasActiveConditions,
  useFilterChipsStore,
  useFilterChipsStoreApi,
  type FilterChipsState,
} from '../../stores/filter-chips';
import { useNotesStore, useNotesStoreApi } from '../../stores/notes-store';
import { useTasksStore, useOptionalTasksStoreApi, type TaskPendingKind, type TaskRecord } from '../../stores/tasks-store';
import { BulkActionsMenu, SelectionBar, useBulkBusy, useEntityActions } from '../kit/bulk';
import { useRowContextMenu } from '../menus';
import { OrderMenu, QUERY_DEBOUNCE_MS } from '../notes';
import { isOnScrollbar } from '../list-place/scrollbarZone';
import { useDebouncedValue } from '@mantine/hooks';
import { TaskContextMenu, confirmDeleteTaskForever, taskItemState, useMultiselect, useTaskActionHandlers } from '../selection';
import { useNoteActionContext } from '../kit/useNoteActionContext';
import { TaskList, type TaskListSelection, type TaskRowHandlers } from '../tasks';
import type { FacetFrameProps } from '../list-place/facetFrameProps';

const NO_PENDING: ReadonlyMap<string, TaskPendingKind> = new Map();
const BULK_INLINE = 2;

export interface TrashedTasksFacet {
  readonly frame: FacetFrameProps;
  /** The trashed tasks the current search lists. */
  readonly listedIds: readonly string[];
}

interface MenuState {
  readonly ids: readonly string[];
  readonly x: number;
  readonly y: number;
}

/**
 * The trash's tasks facet: the trashed tasks for the place's search and conditions in the trash
 * order, with restore, delete forever, selection with its bulk bar, and the row menu.
 */
export function useTrashedTasksFacet(search: FacetFrameProps['search']): TrashedTasksFacet {
  const { t } = useTranslation();
  const store = useOptionalTasksStoreApi();
  const notesStore = useNotesStoreApi();
  const chipsStore = useFilterChipsStoreApi();
  const chips = useFilterChipsStore(useCallback((s: FilterChipsState) => s, []));
  const deleted = useTasksStore(useCallback((s) => s.deletedTasks, []));
  const [debouncedQuery] = useDebouncedValue(chips.queryText, QUERY_DEBOUNCE_MS);

  // Loading: again whenever the query, the conditions or the order change.
  const taskChips = chipConditionsOf(chips);
  const order = explicitOrder({ queryText: debouncedQuery, sortBy: chips.sortBy, sortDirection: chips.sortDirection, groupBy: 'none' });
  const loadKey = JSON.stringify([debouncedQuery, taskChips, order]);
  const [settledKey, setSettledKey] = useState<string | null>(null);
  const latest = useRef(loadKey);
  latest.current = loadKey;
  const loadInput = useRef({ debouncedQuery, taskChips, order });
  loadInput.current = { debouncedQuery, taskChips, order };
  useEffect(() => {
    if (store === null) return;
    const key = loadKey;
    const input = loadInput.current;
    const text = input.debouncedQuery.trim() === '' ? null : input.debouncedQuery;
    store
      .loadTasks(text, input.taskChips, {
        trashSortBy: input.order?.sortBy ?? null,
        trashSortDirection: input.order?.sortDirection ?? null,
      })
      .then(() => {
        if (latest.current === key) setSettledKey(key);
      })
      .catch((err: unknown) => console.error('[trash place] failed to load the trashed tasks', err));
  }, [store, loadKey]);
  const settled = settledKey === loadKey;

  useEffect(() => {
    notesStore.acquireNoteTitles();
    return () => notesStore.releaseNoteTitles();
  }, [notesStore]);
  const titles = useNotesStore((s) => s.noteTitles);
  const noteTitles = useMemo(() => new Map(titles.map((note) => [note.id, note.title ?? t('editor.untitled')] as const)), [titles, t]);

  const listedIds = useMemo(() => deleted.map((task) => task.id), [deleted]);
  const listedRef = useRef(listedIds);
  listedRef.current = listedIds;
  const multiselect = useMultiselect({
    bucketOf: (id) => (listedRef.current.includes(id) ? listedRef.current : null),
    getAllIds: () => listedRef.current,
    rangeMode: 'replace',
    ctrlFirst: true,
    onPlain: () => {},
    resetKey: loadKey,
    rows: listedIds,
  });
  const { selectionMode, selectedIds, exit, enterWith, toggle } = multiselect;

  const [menu, setMenu] = useState<MenuState | null>(null);
  const openMenuAt = useCallback(
    (id: string, x: number, y: number) => setMenu({ ids: menuTargetIds(id, selectionMode, selectedIds), x, y }),
    [selectionMode, selectedIds],
  );
  const rowMenu = useRowContextMenu({ onOpen: openMenuAt });
  const menuTasks = useMemo(() => {
    if (menu === null) return [];
    const wanted = new Set(menu.ids);
    return deleted.filter((task) => wanted.has(task.id));
  }, [menu, deleted]);

  const listed = useCallback(() => listedRef.current, []);
  const handlerOptions = { onEnterSelection: enterWith, listedIds: listed, onBulkDone: exit };
  const buildHandlers = useTaskActionHandlers(handlerOptions);
  const context = useNoteActionContext(false);
  const bulkBusy = useBulkBusy('task');
  const actions = useEntityActions({
    kind: 'task',
    selectionMode,
    selectedIds,
    slice: deleted,
    toRow: taskItemState,
    context,
    buildHandlers,
  });

  const openNote = useCallback(
    (noteId: string) => {
      notesStore
        .openNote(noteId)
        .catch((err: unknown) =>
          reportFailure(t, '[tabs] failed to save and close the previous note', 'editor.leavePreviousNoteFailedTitle', err),
        );
    },
    [notesStore, t],
  );
  const handlers = useMemo<TaskRowHandlers>(
    () => ({
      toggleDone: () => {},
      restore: (task: TaskRecord) => {
        store?.restoreTask(task.id).catch((err: unknown) => console.error('[tasks] failed to restore the tasks', err));
      },
      deleteForever: (task: TaskRecord) => {
        void confirmDeleteTaskForever(t).then((yes) => {
          if (!yes || store === null) return;
          store
            .deleteTaskForever(task.id)
            .catch((err: unknown) =>
              reportFailure(t, '[tasks] failed to delete the task permanently', 'tasks.deleteForeverFailedTitle', err),
            );
        });
      },
      openNote,
    }),
    [store, t, openNote],
  );
  const selection = useMemo<TaskListSelection>(
    () => ({
      selectionMode,
      selectedIds,
      onActivate: multiselect.handleActivate,
      onContextMenu: rowMenu.handleContextMenu,
      touchMenu: rowMenu.touchMenu,
      onToggleSelect: (id: string) => (selectionMode ? toggle(id) : enterWith(id)),
      openMenuAt: (id: string, x: number, y: number) => openMenuAt(id, x, y),
    }),
    [selectionMode, selectedIds, multiselect.handleActivate, rowMenu.handleContextMenu, rowMenu.touchMenu, toggle, enterWith, openMenuAt],
  );

  const narrowed = debouncedQuery.trim() !== '' || hasActiveConditions(chips);
  const emptyContent = settled ? <p className="placeEmptyText">{t(narrowed ? 'emptyState.noResults' : 'tasks.emptyDeleted')}</p> : <span />;
  const onContentMouseDown = useCallback(
    (event: MouseEvent<HTMLDivElement>) => {
      const target = event.target as Element | null;
      if (target?.closest?.('[data-task-id]')) return;
      if (isOnScrollbar(event)) return;
      exit();
    },
    [exit],
  );

  const frame: FacetFrameProps = {
    search,
    rightActions: (
      <div className="placeRightActions" data-action-group>
        <OrderMenu chipsStore={chipsStore} subject={{ entity: 'task', trash: true, opened: false }} hasPinnedSection={false} />
      </div>
    ),
    content: (
      <div className="trashedTasks" data-trashed-tasks="">
        <TaskList
          tasks={deleted}
          category="trash"
          handlers={handlers}
          pending={NO_PENDING}
          noteTitles={noteTitles}
          keyboard
          virtualized
          selection={selection}
          emptyContent={emptyContent}
        />
      </div>
    ),
    selectionBar: selectionMode ? (
      <SelectionBar
        busy={bulkBusy}
        selectedCount={multiselect.liveRowIds.length}
        totalCount={listedIds.length}
        onSelectAll={multiselect.selectAll}
        onCancel={exit}
      >
        <BulkActionsMenu entries={actions.entries} disabled={multiselect.liveRowIds.length === 0} inlineCount={BULK_INLINE} />
      </SelectionBar>
    ) : undefined,
    overlays:
      menu !== null ? (
        <TaskContextMenu tasks={menuTasks} x={menu.x} y={menu.y} onClose={() => setMenu(null)} {...handlerOptions} />
      ) : undefined,
    onContentMouseDown,
  };
  return { frame, listedIds };
}
