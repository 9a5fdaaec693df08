// The inside of one tasks store: its state with the listeners, the remembered page query and the
// bookkeeping of text edits. The store's parts are functions over this object.

import type { Chips } from '../../domain/db/listPredicates';
import type { PlatformAdapter } from '../../platform/adapter/types';
import type { TaskSortOptions, TaskTimers, TasksActions, TasksState, TasksStoreSnapshot } from './types';

export interface PageQuery {
  readonly queryText: string | null;
  readonly chips: Chips | null;
  readonly sort: TaskSortOptions;
}

export interface PendingText {
  readonly text: string;
  readonly timer: unknown;
}

export interface TasksCore {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly timers: TaskTimers;
  state: TasksState;
  set(patch: Partial<TasksState>): void;
  snapshot(): TasksStoreSnapshot;
  subscribe(listener: () => void): () => void;
  actions: TasksActions;

  page: PageQuery;
  pageLoaded: boolean;
  /** Counts page reads: a read overtaken by a newer one is dropped. */
  pageReads: number;
  readonly pendingTexts: Map<string, PendingText>;
  /** Tasks whose text was saved and not yet shown by a refresh. */
  readonly savedUnrefreshed: Set<string>;
  readonly savesInFlight: Map<string, Promise<void>>;
  readonly editing: Set<string>;
  /** A change from elsewhere arrived while busy: the next end of an edit refreshes. */
  refreshDeferred: boolean;
}

export const initialTasksState: TasksState = {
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
  const listeners = new Set<() => void>();
  let cached: TasksStoreSnapshot | null = null;
  const core: TasksCore = {
    adapter,
    deviceId,
    timers,
    state: initialTasksState,
    set(patch) {
      core.state = { ...core.state, ...patch };
      cached = null;
      for (const listener of [...listeners]) listener();
    },
    snapshot() {
      cached ??= { ...core.state, ...core.actions };
      return cached;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    actions: undefined as unknown as TasksActions,
    page: { queryText: null, chips: null, sort: {} },
    pageLoaded: false,
    pageReads: 0,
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
export async function guarded<T>(core: TasksCore, run: () => Promise<T>): Promise<T> {
  core.set({ isLoading: true, error: null });
  try {
    const value = await run();
    core.set({ isLoading: false });
    return value;
  } catch (err) {
    core.set({ isLoading: false, error: err instanceof Error ? err.message : String(err) });
    throw err;
  }
}
