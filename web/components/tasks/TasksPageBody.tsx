import { Button } from '@mantine/core';
import { useCallback, useMemo, useState, type MouseEvent, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { reportFailure } from '../../platform/notifications';
import { Icon } from '../../platform/theme';
import { useFilterChipsStore, type FilterChipsStore } from '../../stores/filter-chips';
import { useNotesStoreApi } from '../../stores/notes-store';
import { useTaskPending, useTasksStore, useTasksStoreApi, type TaskPageCategory, type TaskRecord } from '../../stores/tasks-store';
import { GLYPHS } from '../kit/icons';
import { PlaceFrame } from '../place';
import { OrderMenu } from '../list-place/OrderMenu';
import { PlaceFailure } from '../list-place/PlaceFailure';
import { PlaceStatusPage } from '../list-place/PlaceStatusPage';
import { isOnScrollbar } from '../list-place/scrollbarZone';
import { useDebouncedValue } from '@mantine/hooks';
import { ViewSwitcher } from '../list-place/ViewSwitcher';
import { beginTaskDone } from './delayedActions';
import { TaskFilterPanel } from './TaskFilterPanel';
import { TaskList } from './TaskList';
import { anyTaskChip, NO_TASK_CHIPS, toggleTaskChip, type TaskPageChip } from './taskPageChips';
import { taskPageList } from './taskPageList';
import type { TaskRenameRequest, TaskRowHandlers } from './types';
import { useNoteTitleMap } from './useNoteTitleMap';
import { useTaskPageEscape } from './useTaskPageEscape';
import { useTaskPageLoad } from './useTaskPageLoad';
import { useTaskPageSelection } from './useTaskPageSelection';
import '../list-place/listPlace.css';
import './tasks.css';

/** The search text reaches the database this long after the last keystroke. */
const TASK_SEARCH_DEBOUNCE_MS = 175;

const NO_TASKS: readonly TaskRecord[] = [];

/** The Tasks page inside its order memory: top bar, filters, the list, selection and menus. */
export function TasksPageBody({ chipsStore }: { readonly chipsStore: FilterChipsStore }) {
  const { t } = useTranslation();
  const store = useTasksStoreApi();
  const notesStore = useNotesStoreApi();
  const category = useTasksStore(useCallback((s) => s.pageCategory, []));
  const tasks = useTasksStore(useCallback((s) => s.tasks, []));
  const loadError = useTasksStore(useCallback((s) => s.error, []));
  const knownDoneCount = useTasksStore(useCallback((s) => s.doneCount, []));
  const firstScreenCounts = useTasksStore(useCallback((s) => s.firstScreenCounts, []));
  const sortBy = useFilterChipsStore(useCallback((s) => s.sortBy, []));
  const sortDirection = useFilterChipsStore(useCallback((s) => s.sortDirection, []));
  const pending = useTaskPending();
  const noteTitles = useNoteTitleMap();

  const [text, setText] = useState('');
  const [chips, setChips] = useState(NO_TASK_CHIPS);
  const [filterOpen, setFilterOpen] = useState(false);
  const [createFocus, setCreateFocus] = useState(0);
  const [renameRequest, setRenameRequest] = useState<TaskRenameRequest | null>(null);
  const [debounced] = useDebouncedValue(text, TASK_SEARCH_DEBOUNCE_MS);
  const queryText = chips.searchNoteTitle || debounced.trim() === '' ? null : debounced;
  const settled = useTaskPageLoad({ store, queryText, sortBy, sortDirection });

  const widened = chips.includeDone;
  const sortChosen = sortBy !== null;
  const list = useMemo(
    () => taskPageList({ tasks, category, chips, query: text, noteTitles, sortChosen }),
    [tasks, category, chips, text, noteTitles, sortChosen],
  );
  const narrowed = text.trim() !== '' || debounced.trim() !== '' || anyTaskChip(chips);
  const manualOrder = !widened && text.trim() === '' && !anyTaskChip(chips);
  const pinnedOrder = useMemo(
    () => (manualOrder ? list.visible.filter((task) => task.isPinned && !task.isDone).map((task) => task.id) : null),
    [manualOrder, list.visible],
  );

  const onRename = useCallback((taskId: string) => setRenameRequest((previous) => ({ taskId, seq: (previous?.seq ?? 0) + 1 })), []);
  const selection = useTaskPageSelection({
    visible: list.visible,
    resetKey: JSON.stringify([text, chips, category]),
    pinnedOrder,
    pending,
    onRename,
  });

  const setCategory = (next: TaskPageCategory) => {
    pending.flushAll();
    store.setPageCategory(next).catch((err: unknown) => console.error('[tasks] failed to change the category', err));
  };
  const toggleChip = (chip: TaskPageChip) => setChips((current) => toggleTaskChip(current, chip));
  const resetChips = () => setChips(NO_TASK_CHIPS);

  useTaskPageEscape({
    active: true,
    selectionMode: selection.selectionMode,
    pendingCount: pending.pending.size,
    cancelPending: pending.cancelAll,
    closeTopLayer: selection.closeTopLayer,
    filterPanelOpen: filterOpen,
  });

  const handlers = useMemo<TaskRowHandlers>(
    () => ({
      toggleDone: (task) => beginTaskDone(pending, store, task),
      togglePin: (task) => {
        (task.isPinned ? store.unpinTask(task.id) : store.pinTask(task.id)).catch((err: unknown) =>
          console.error('[tasks] failed to pin the task', err),
        );
      },
      attach: selection.attachOne,
      openNote: (noteId) => {
        notesStore
          .openNote(noteId)
          .catch((err: unknown) =>
            reportFailure(t, '[tabs] failed to save and close the previous note', 'editor.leavePreviousNoteFailedTitle', err),
          );
      },
    }),
    [pending, store, selection.attachOne, notesStore, t],
  );

  const onMove = useCallback(
    (id: string, beforeId: string | null, afterId: string | null) => {
      store.moveTask(id, beforeId, afterId).catch((err: unknown) => console.error('[tasks] failed to move the pinned task', err));
    },
    [store],
  );
  const onCreate = useCallback(
    (value: string) =>
      store.createTask({ text: value, noteId: null }).catch((err: unknown) => {
        console.error('[tasks] failed to create the task', err);
        throw err;
      }),
    [store],
  );

  let emptyContent: ReactNode = null;
  if (loadError !== null)
    emptyContent = <PlaceFailure title={t(narrowed ? 'database.searchFailed' : 'database.listReadFailed')} error={loadError} />;
  else if (settled) {
    if (narrowed) emptyContent = <p className="placeEmptyText">{t('emptyState.noResults')}</p>;
    else {
      const kind = category === 'done' ? 'tasksDone' : 'tasks';
      emptyContent = (
        <PlaceStatusPage glyph={GLYPHS.tasks} title={t(`sectionEmpty.${kind}.title`)} description={t(`sectionEmpty.${kind}.description`)} />
      );
    }
  }

  // While only the first screen is in, the segments count the whole list (no in-memory condition is on).
  const wholeCounts = firstScreenCounts !== null && !anyTaskChip(chips) ? firstScreenCounts : null;
  const activeCount = wholeCounts?.active ?? list.activeCount;
  const listedDoneCount = wholeCounts?.done ?? list.doneCount;
  const doneCount = knownDoneCount ?? listedDoneCount;
  const title = (
    <ViewSwitcher
      value={category}
      ariaLabel={t('tasks.pageTitle')}
      onChange={setCategory}
      segments={(['active', 'done'] as const).map((segment) => {
        const count = segment === 'active' ? activeCount : listedDoneCount;
        return {
          value: segment,
          glyph: segment === 'active' ? GLYPHS.tasks : GLYPHS.check,
          label: t(segment === 'active' ? 'tasks.categoryActive' : 'tasks.categoryDone'),
          count,
          // An empty category is disabled unless it is the one shown.
          disabled: count === 0 && segment !== category,
        };
      })}
    />
  );

  const clearDone = () => {
    pending.flushAll();
    store
      .clearDoneSoft()
      .catch((err: unknown) => reportFailure(t, '[tasks] failed to move the tasks to the trash', 'tasks.trashFailedTitle', err));
  };
  const primaryAction =
    category === 'done' || widened ? (
      <Button
        leftSection={<Icon codePoint={GLYPHS.delete} size="md" />}
        variant="light"
        disabled={doneCount === 0}
        onClick={clearDone}
        data-testid="tasks-clear-done"
      >
        <span className="ladderHideFrom4">{t('tasks.clearDone')}</span>
      </Button>
    ) : (
      <Button
        leftSection={<Icon codePoint={GLYPHS.add} size="md" />}
        onClick={() => setCreateFocus((n) => n + 1)}
        data-testid="tasks-new-task"
      >
        <span className="ladderHideFrom4">{t('tasks.newTask')}</span>
      </Button>
    );

  const rightActions = (
    <div className="placeRightActions" data-action-group>
      <TaskFilterPanel chips={chips} onToggle={toggleChip} onReset={resetChips} opened={filterOpen} onOpenedChange={setFilterOpen} />
      <OrderMenu
        chipsStore={chipsStore}
        subject={{ entity: 'task', trash: false, opened: false }}
        hasPinnedSection={pinnedOrder !== null ? pinnedOrder.length > 0 : list.visible.some((task) => task.isPinned && !task.isDone)}
      />
    </div>
  );

  const exit = selection.exit;
  const onContentMouseDown = useCallback(
    (event: MouseEvent<HTMLDivElement>) => {
      const target = event.target as Element | null;
      if (target?.closest?.('[data-task-id], [data-testid="top-bar"]')) return;
      if (isOnScrollbar(event)) return;
      exit();
    },
    [exit],
  );

  const showCreate = category === 'active' || widened;
  return (
    <PlaceFrame
      title={title}
      scopeAll={widened ? { label: t('search.scopeAll.tasks'), count: list.visible.length, onActivate: () => setFilterOpen(true) } : null}
      search={{
        value: text,
        onChange: setText,
        placeholder: t(widened ? 'tasks.searchPlaceholderAll' : 'tasks.searchPlaceholder'),
        showClear: text !== '' || anyTaskChip(chips),
        onClear: () => {
          setText('');
          resetChips();
        },
      }}
      rightActions={rightActions}
      primaryAction={primaryAction}
      selectionBar={selection.selectionBar}
      overlays={selection.overlays}
      onContentMouseDown={onContentMouseDown}
    >
      <div className="tasksPage" data-testid="tasks-page" data-tasks-category={category}>
        <TaskList
          tasks={settled || list.visible.length > 0 ? list.visible : NO_TASKS}
          category={widened ? 'active' : category}
          handlers={handlers}
          pending={pending.pending}
          noteTitles={noteTitles}
          {...(showCreate ? { create: { onCreate, focusRequest: createFocus } } : {})}
          sectionLabels
          {...(manualOrder ? { onMove } : {})}
          keyboard
          virtualized
          renameRequest={renameRequest}
          selection={selection.list}
          emptyContent={emptyContent}
        />
      </div>
    </PlaceFrame>
  );
}
