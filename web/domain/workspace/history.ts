// A group's back/forward history: the refs shown, at most ten, and a cursor on the current one.

import { sameTab } from './tabRef';
import type { TabHistory, TabRef } from './types';

export const HISTORY_LIMIT = 10;

export const EMPTY_HISTORY: TabHistory = { stack: [], cursor: 0 };

/**
 * Keeps the stack up to the cursor, appends ref (the same ref may follow itself), keeps the last
 * ten entries and puts the cursor on the last one.
 */
export function recordInHistory(history: TabHistory, ref: TabRef): TabHistory {
  const kept = [...history.stack.slice(0, history.cursor + 1), ref].slice(-HISTORY_LIMIT);
  return { stack: kept, cursor: kept.length - 1 };
}

/**
 * Removes every occurrence of ref; the cursor moves back by the occurrences at or before it.
 * Answers the same history when ref is not in it.
 */
export function forgetRefInHistory(history: TabHistory, ref: TabRef): TabHistory {
  if (!history.stack.some((entry) => sameTab(entry, ref))) return history;
  let before = 0;
  history.stack.forEach((entry, index) => {
    if (index <= history.cursor && sameTab(entry, ref)) before += 1;
  });
  const stack = history.stack.filter((entry) => !sameTab(entry, ref));
  if (stack.length === 0) return EMPTY_HISTORY;
  const cursor = Math.min(Math.max(history.cursor - before, 0), stack.length - 1);
  return { stack, cursor };
}
