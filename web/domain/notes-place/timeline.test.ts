import { describe, expect, it } from 'vitest';
import { canPageEarlier, closestPeriodKey, timelineSegmentCount, timelineSegments } from './timeline';

const now = new Date(2024, 2, 15, 12).getTime(); // Friday 15 March 2024, ISO week 11

describe('timeline strip', () => {
  it.each([
    [0, 1],
    [40, 1],
    [86, 2],
    [454, 10],
  ])('%i px fit %i segments', (width, count) => {
    expect(timelineSegmentCount(width)).toBe(count);
  });

  it('shows the periods before now, oldest first, paged by the offset', () => {
    expect(timelineSegments(now, 'week', 'monday', 3, 0)).toEqual(['2024-W09', '2024-W10', '2024-W11']);
    expect(timelineSegments(now, 'week', 'monday', 3, 3)).toEqual(['2024-W06', '2024-W07', '2024-W08']);
    expect(timelineSegments(now, 'month', 'monday', 2, 0)).toEqual(['2024-02', '2024-03']);
    expect(timelineSegments(now, 'day', 'sunday', 2, 1)).toEqual(['2024-03-13', '2024-03-14']);
  });

  it('pages earlier only while older periods hold notes', () => {
    const segments = ['2024-W09', '2024-W10', '2024-W11'];
    expect(canPageEarlier(['2024-W10', '2024-W08'], segments)).toBe(true);
    expect(canPageEarlier(['2024-W10', '2024-W09'], segments)).toBe(false);
  });

  it('scrolls to the closest header in time, the earlier one on a tie', () => {
    const headers = ['2024-W12', '2024-W08', '2024-W04'];
    expect(closestPeriodKey('2024-W08', headers, 'week', 'monday')).toBe('2024-W08');
    expect(closestPeriodKey('2024-W11', headers, 'week', 'monday')).toBe('2024-W12');
    expect(closestPeriodKey('2024-W10', headers, 'week', 'monday')).toBe('2024-W08');
    expect(closestPeriodKey('2024-W06', headers, 'week', 'monday')).toBe('2024-W04');
    expect(closestPeriodKey('2024-W06', [], 'week', 'monday')).toBeNull();
  });
});
