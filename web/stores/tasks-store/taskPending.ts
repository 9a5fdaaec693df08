// The delayed commit of "done" and "delete" clicks: a click marks the task pending and commits
// 1500 ms later; a second click on the same task within the delay undoes the first. Every live
// list registers its flush in one registry, so a window commits everything pending before it
// closes, waiting for the commits at most 3000 ms.

import { createListeners, createStore } from '../../platform/store';
import { realTimers } from './core';
import type { TaskTimers } from './types';

export const TASK_PENDING_DELAY_MS = 1500;
export const TASK_PENDING_FLUSH_LIMIT_MS = 3000;

export type TaskPendingKind = 'done' | 'delete';

interface PendingEntry {
  readonly kind: TaskPendingKind;
  readonly timer: unknown;
  readonly commit: () => Promise<void>;
}

const runningCommits = new Set<Promise<void>>();
/** The flushes of every live list, asked to commit before a rename starts or a window closes. */
const registeredFlushes = createListeners();

/** Told when a commit fails, after the console line (the list shows the failure to the user). */
export type TaskPendingFailure = (kind: TaskPendingKind, error: unknown) => void;

function runDetached(kind: TaskPendingKind, commit: () => Promise<void>, onFailure: TaskPendingFailure | undefined): void {
  const running: Promise<void> = Promise.resolve()
    .then(commit)
    .catch((err: unknown) => {
      console.error('useTaskPending: commit failed:', err);
      try {
        onFailure?.(kind, err);
      } catch (reportError) {
        console.error('useTaskPending: reporting the failure failed:', reportError);
      }
    })
    .finally(() => runningCommits.delete(running));
  runningCommits.add(running);
}

export interface TaskPendingController {
  /** Task id to the kind of its pending action. */
  pending(): ReadonlyMap<string, TaskPendingKind>;
  begin(kind: TaskPendingKind, id: string, commit: () => Promise<void>): void;
  cancelAll(): void;
  flushAll(): void;
  subscribe(listener: () => void): () => void;
  /** Joins the registry of flushes; the answer flushes and leaves it (the list goes away). */
  attach(): () => void;
}

export function createTaskPending(timers: TaskTimers = realTimers, onFailure?: TaskPendingFailure): TaskPendingController {
  const entries = new Map<string, PendingEntry>();
  const marks = createStore<{ readonly pending: ReadonlyMap<string, TaskPendingKind> }>({ pending: new Map() });
  const changed = () => marks.set({ pending: new Map([...entries].map(([id, entry]) => [id, entry.kind])) });
  const flushAll = () => {
    if (entries.size === 0) return;
    const due = [...entries.values()];
    for (const entry of due) timers.clear(entry.timer);
    entries.clear();
    changed();
    for (const entry of due) runDetached(entry.kind, entry.commit, onFailure);
  };
  return {
    pending: () => marks.state.pending,
    begin(kind, id, commit) {
      const existing = entries.get(id);
      if (existing !== undefined) {
        timers.clear(existing.timer);
        entries.delete(id);
        changed();
        return;
      }
      const timer = timers.set(() => {
        if (entries.get(id)?.timer !== timer) return;
        entries.delete(id);
        changed();
        runDetached(kind, commit, onFailure);
      }, TASK_PENDING_DELAY_MS);
      entries.set(id, { kind, timer, commit });
      changed();
    },
    cancelAll() {
      if (entries.size === 0) return;
      for (const entry of entries.values()) timers.clear(entry.timer);
      entries.clear();
      changed();
    },
    flushAll,
    subscribe: marks.subscribe,
    attach() {
      const leave = registeredFlushes.add(flushAll);
      return () => {
        leave();
        flushAll();
      };
    },
  };
}

/** Runs every registered flush (before a rename starts anywhere). */
export function flushRegisteredTaskPending(): void {
  registeredFlushes.notify();
}

/** Commits everything pending in every live list and waits for the commits, at most 3000 ms. */
export async function flushAllTaskPending(timers: TaskTimers = realTimers): Promise<void> {
  flushRegisteredTaskPending();
  if (runningCommits.size === 0) return;
  let handle: unknown = null;
  const timedOut = new Promise<'timeout'>((resolve) => {
    handle = timers.set(() => resolve('timeout'), TASK_PENDING_FLUSH_LIMIT_MS);
  });
  const outcome = await Promise.race([Promise.allSettled([...runningCommits]).then(() => 'settled' as const), timedOut]);
  timers.clear(handle);
  if (outcome === 'timeout') {
    console.warn(
      `flushAllTaskPending: ${runningCommits.size} task commit(s) did not settle within ${TASK_PENDING_FLUSH_LIMIT_MS}ms — closing anyway`,
    );
  }
}
