// The inside of one tasks store: its state with the listeners, the remembered page query and the
// bookkeeping of text edits. The store's parts are functions over this object.

import type { Chips } from '../../domain/db/listPredicates';
import { createListReads, type ListReads } from '../../domain/list-reads/listReads';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { createStore, snapshotWithActions, withLoading } from '../../platform/store';
import type { TaskSortOptions, TaskTimers, TasksActions, TasksState, TasksStoreSnapshot } from './types';

interface PageQuery {
  readonly queryText: string | null;
  readonly chips: Chips | null;
  readonly sort: TaskSortOptions;
}

interface PendingText {
  readonly text: string;
  readonly timer: unknown;
}

export interface TasksCore {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly timers: TaskTimers;
  readonly state: TasksState;
  set(patch: Partial<TasksState>): void;
  snapshot(): TasksStoreSnapshot;
  subscribe(listener: () => void): () => void;
  actions: TasksActions;

  page: PageQuery;
  pageLoaded: boolean;
  /** The page list's reads and the query it shows. */
  readonly pageReads: ListReads;
  readonly pendingTexts: Map<string, PendingText>;
  /** Tasks whose text was saved and not yet shown by a refresh. */
  readonly savedUnrefreshed: Set<string>;
  readonly savesInFlight: Map<string, Promise<void>>;
  readonly editing: Set<string>;
  /** A change from elsewhere arrived while busy: the next end of an edit refreshes. */
  refreshDeferred: boolean;
}

const initialTasksState: TasksState = {
  tasks: [],
  deletedTasks: [],
  noteTasksByNoteId: {},
  doneCount: null,
  isLoading: false,
  error: null,
  pageCategory: 'active',
  firstScreenCounts: null,
};

export const realTimers: TaskTimers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export function createCore(adapter: PlatformAdapter, deviceId: string, timers: TaskTimers): TasksCore {
  const store = createStore(initialTasksState);
  const core: TasksCore = {
    adapter,
    deviceId,
    timers,
    get state() {
      return store.state;
    },
    set: store.set,
    snapshot: snapshotWithActions(store, () => core.actions),
    subscribe: store.subscribe,
    actions: undefined as unknown as TasksActions,
    page: { queryText: null, chips: null, sort: {} },
    pageLoaded: false,
    pageReads: createListReads(),
    pendingTexts: new Map(),
    savedUnrefreshed: new Set(),
    savesInFlight: new Map(),
    editing: new Set(),
    refreshDeferred: false,
  };
  return core;
}

/** While any task is edited, waits to be saved, or has a save not yet shown. */
export function isBusy(core: TasksCore): boolean {
  return core.editing.size > 0 || core.pendingTexts.size > 0 || core.savedUnrefreshed.size > 0 || core.savesInFlight.size > 0;
}

/** The loading and error rule: `isLoading` while the action runs, `error` its failure (rethrown). */
export function guarded<T>(core: TasksCore, run: () => Promise<T>): Promise<T> {
  return withLoading(core, run);
}
