// Keeps an active date preset current: "today" must follow midnight and "this week" a change of
// the week start on a page that stays open. While a preset is active the range is recomputed
// every minute, and on demand (the panel opens, the week start changes); it is written back only
// when it differs from the stored one.

import { datePresetRange, type DateRange, type WeekStart } from '../../feature/search-and-filters';
import type { FilterChipsState, FilterChipsStore } from './types';

export const DATE_PRESET_REFRESH_MS = 60_000;

/** The preset's range now, when a preset is active and its stored range is stale; else null. */
function stalePresetRange(chips: FilterChipsState, now: number, weekStart: WeekStart): DateRange | null {
  if (chips.dateRangePreset === null) return null;
  const range = datePresetRange(chips.dateRangePreset, now, weekStart);
  const stored = chips.dateRange;
  return stored !== null && stored.from === range.from && stored.to === range.to ? null : range;
}

export interface DatePresetRefresh {
  /** Recomputes the active preset at once. */
  refresh(): void;
  dispose(): void;
}

export interface DatePresetRefreshOptions {
  readonly weekStart: () => WeekStart;
  readonly now?: () => number;
}

export function startDatePresetRefresh(
  store: FilterChipsStore,
  { weekStart, now = Date.now }: DatePresetRefreshOptions,
): DatePresetRefresh {
  let timer: ReturnType<typeof setInterval> | null = null;

  const refresh = () => {
    const state = store.getState();
    const range = stalePresetRange(state, now(), weekStart());
    if (range !== null && state.dateRangePreset !== null) store.setDateRangePreset(state.dateRangePreset, range);
  };
  const follow = () => {
    const active = store.getState().dateRangePreset !== null;
    if (active && timer === null) timer = setInterval(refresh, DATE_PRESET_REFRESH_MS);
    if (!active && timer !== null) {
      clearInterval(timer);
      timer = null;
    }
  };
  const unsubscribe = store.subscribe(follow);
  follow();

  return {
    refresh,
    dispose: () => {
      unsubscribe();
      if (timer !== null) clearInterval(timer);
      timer = null;
    },
  };
}
