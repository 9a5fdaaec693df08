// An active date preset on a page left open: a fake clock runs past midnight in two time zones and
// the week start changes under it.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildAppliedFilter, datePresetRange, type SavedFilterConditions, type WeekStart } from '../../feature/search-and-filters';
import { createFilterChipsStore } from './createFilterChipsStore';
import { DATE_PRESET_REFRESH_MS, startDatePresetRefresh } from './datePresetRefresh';
import { conditionsChanged } from './derived';

const originalTz = process.env['TZ'];

/** Switches the process to `zone`; fails loudly if the runtime ignores the change. */
function useZone(zone: string): void {
  process.env['TZ'] = zone;
  const probe = new Date(Date.UTC(2024, 0, 15, 12));
  const wanted = Number(probe.toLocaleString('en-US', { timeZone: zone, hour: 'numeric', hourCycle: 'h23' }));
  expect(probe.getHours(), `the runtime did not switch to ${zone}`).toBe(wanted);
}

afterEach(() => {
  vi.useRealTimers();
  if (originalTz === undefined) delete process.env['TZ'];
  else process.env['TZ'] = originalTz;
});

/** A local wall-clock time with its offset, e.g. at('2024-01-14T23:59:30', '+03:00'). */
const at = (local: string, offset: string) => Date.parse(`${local}${offset}`);

const ZONES = [
  { zone: 'Europe/Moscow', offset: '+03:00' },
  { zone: 'America/New_York', offset: '-05:00' },
] as const;

/** A chips store with `preset` chosen at `now` (as the date row does) and its refresh running. */
function chosen(preset: 'today' | 'this_week', now: number, weekStart: { value: WeekStart }) {
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout', 'Date'] });
  vi.setSystemTime(now);
  const chips = createFilterChipsStore();
  chips.setDateField('created_at');
  chips.setDateRangePreset(preset, datePresetRange(preset, now, weekStart.value));
  const refresh = startDatePresetRefresh(chips, { weekStart: () => weekStart.value });
  return { chips, refresh };
}

describe('date preset refresh', () => {
  describe.each(ZONES)('$zone', ({ zone, offset }) => {
    it.each([
      {
        preset: 'this_week' as const,
        now: '2024-01-14T23:59:30',
        before: ['2024-01-08T00:00:00', '2024-01-14T23:59:59.999'],
        after: ['2024-01-15T00:00:00', '2024-01-21T23:59:59.999'],
      },
      {
        preset: 'today' as const,
        now: '2024-01-31T23:59:10',
        before: ['2024-01-31T00:00:00', '2024-01-31T23:59:59.999'],
        after: ['2024-02-01T00:00:00', '2024-02-01T23:59:59.999'],
      },
    ])('$preset chosen at $now moves on within a minute of midnight', ({ preset, now, before, after }) => {
      useZone(zone);
      const { chips } = chosen(preset, at(now, offset), { value: 'monday' });
      const range = (pair: readonly string[]) => ({ from: at(pair[0]!, offset), to: at(pair[1]!, offset) });
      expect(chips.getState().dateRange).toEqual(range(before));
      vi.advanceTimersByTime(DATE_PRESET_REFRESH_MS);
      expect(chips.getState()).toMatchObject({ dateRangePreset: preset, dateRange: range(after) });
    });

    it('a week-start change takes effect at the next refresh, and an unchanged range is not written', () => {
      useZone(zone);
      const weekStart: { value: WeekStart } = { value: 'monday' };
      const { chips, refresh } = chosen('this_week', at('2024-01-10T12:00:00', offset), weekStart);
      const writes = vi.fn();
      chips.subscribe(writes);
      refresh.refresh();
      expect(writes).not.toHaveBeenCalled();
      weekStart.value = 'sunday';
      refresh.refresh();
      expect(chips.getState().dateRange).toEqual({ from: at('2024-01-07T00:00:00', offset), to: at('2024-01-13T23:59:59.999', offset) });
      expect(writes).toHaveBeenCalledTimes(1);
    });
  });

  it('a saved filter with a preset stays unchanged when its range moves on', () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    const now = new Date(2024, 0, 14, 23, 59, 30).getTime();
    vi.setSystemTime(now);
    const conditions: SavedFilterConditions = {
      scope: 'notes',
      queryText: null,
      exactMatch: false,
      titleOnly: false,
      tagIds: [],
      tagMatch: 'any',
      colorKeys: [],
      colorMatch: 'any',
      dateField: 'updated_at',
      dateRangeFrom: null,
      dateRangeTo: null,
      dateRangePreset: 'today',
      groupBy: null,
      includeArchive: false,
      sortBy: 'auto',
      sortDirection: 'desc',
    };
    const chips = createFilterChipsStore();
    chips.applyFilter(buildAppliedFilter('f1', conditions, now, 'monday'));
    const refresh = startDatePresetRefresh(chips, { weekStart: () => 'monday' });
    const before = chips.getState().dateRange;
    vi.advanceTimersByTime(DATE_PRESET_REFRESH_MS);
    expect(chips.getState().dateRange?.from).toBe(new Date(2024, 0, 15).getTime());
    expect(chips.getState().dateRange).not.toEqual(before);
    expect(conditionsChanged(chips.getState())).toBe(false);
    refresh.dispose();
  });

  it('runs a timer only while a preset is active', () => {
    const { chips, refresh } = chosen('today', Date.parse('2024-05-05T10:00:00Z'), { value: 'monday' });
    expect(vi.getTimerCount()).toBe(1);
    chips.setDateRange({ from: 1, to: 2 });
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(10 * DATE_PRESET_REFRESH_MS);
    expect(chips.getState()).toMatchObject({ dateRangePreset: null, dateRange: { from: 1, to: 2 } });
    chips.setDateRangePreset('yesterday', { from: 0, to: 0 });
    expect(vi.getTimerCount()).toBe(1);
    refresh.dispose();
    expect(vi.getTimerCount()).toBe(0);
  });
});
