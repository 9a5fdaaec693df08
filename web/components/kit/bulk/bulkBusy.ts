// Which kinds of items have an action over several of them running in this page. Such an action can
// take seconds at a large vault (one statement rewrites every row it touches, then the lists are read
// again): meanwhile the selection bar of that kind shows that it is working, and a second press of
// any of its actions starts nothing.

import { useSyncExternalStore } from 'react';
import { createListeners } from '../../../platform/store';

export type BulkKind = 'note' | 'task' | 'drawing';

const running = new Map<BulkKind, number>();
const listeners = createListeners();
const notify = () => listeners.notify();

export function isBulkBusy(kind: BulkKind): boolean {
  return (running.get(kind) ?? 0) > 0;
}

/**
 * Marks `kind` busy while `work` runs, whatever its outcome, and returns its promise. For work whose
 * start was already guarded (a held confirmation, opened only while nothing ran).
 */
export function trackBulkAction<T>(kind: BulkKind, work: () => Promise<T>): Promise<T> {
  running.set(kind, (running.get(kind) ?? 0) + 1);
  notify();
  let result: Promise<T>;
  try {
    result = work();
  } catch (err) {
    result = Promise.reject(err instanceof Error ? err : new Error(String(err)));
  }
  const end = () => {
    const left = (running.get(kind) ?? 1) - 1;
    if (left > 0) running.set(kind, left);
    else running.delete(kind);
    notify();
  };
  result.then(end, end);
  return result;
}

/** Runs `work` as an action over several items of `kind`, unless one is running: then nothing starts (null). */
export function startBulkAction<T>(kind: BulkKind, work: () => Promise<T>): Promise<T> | null {
  if (isBulkBusy(kind)) return null;
  return trackBulkAction(kind, work);
}

const subscribe = (listener: () => void) => listeners.add(listener);

/** Whether an action over several items of `kind` is running in this page. */
export function useBulkBusy(kind: BulkKind): boolean {
  return useSyncExternalStore(subscribe, () => isBulkBusy(kind));
}
