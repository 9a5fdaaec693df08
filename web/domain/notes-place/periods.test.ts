import { describe, expect, it } from 'vitest';
import { periodKey, periodLabel, periodShortLabel, periodStart } from './periods';

const at = (text: string) => new Date(text).getTime();

describe('period keys', () => {
  it.each([
    // Sunday 7 January 2024: ISO week 1; with weeks starting on Sunday it opens week 2.
    ['2024-01-07T12:00', 'week', 'monday', '2024-W01'],
    ['2024-01-07T12:00', 'week', 'sunday', '2024-W02'],
    ['2024-01-06T23:59', 'week', 'sunday', '2024-W01'],
    ['2024-01-08T00:00', 'week', 'monday', '2024-W02'],
    // The ISO week-numbering year differs from the calendar year at the edges.
    ['2024-12-30T10:00', 'week', 'monday', '2025-W01'],
    ['2021-01-03T10:00', 'week', 'monday', '2020-W53'],
    ['2021-01-03T10:00', 'week', 'sunday', '2021-W01'],
    ['2024-03-05T00:00', 'day', 'monday', '2024-03-05'],
    ['2024-03-31T23:59', 'month', 'sunday', '2024-03'],
  ] as const)('%s by %s (weeks from %s) is %s', (time, granularity, weekStart, key) => {
    expect(periodKey(at(time), granularity, weekStart)).toBe(key);
  });
});

describe('period headers', () => {
  it.each([
    ['2024-W02', 'week', 'monday', 'en', { week: 2, range: '8 Jan – 14 Jan' }],
    ['2024-W02', 'week', 'sunday', 'en', { week: 2, range: '7 Jan – 13 Jan' }],
    ['2024-03', 'month', 'monday', 'en', { month: 'March', year: '2024' }],
    ['2024-03-05', 'day', 'monday', 'en', { date: '5 March 2024' }],
    ['2024-03-05', 'day', 'monday', 'ru', { date: '5 марта 2024' }],
  ] as const)('%s by %s (weeks from %s, %s)', (key, granularity, weekStart, language, params) => {
    expect(periodLabel(key, granularity, weekStart, language).params).toEqual(params);
  });

  it('starts a Sunday week on the Sunday before the ISO Monday', () => {
    expect(periodStart('2024-W02', 'week', 'sunday').format('YYYY-MM-DD')).toBe('2024-01-07');
    expect(periodStart('2024-W02', 'week', 'monday').format('YYYY-MM-DD')).toBe('2024-01-08');
  });

  it('gives short segment labels', () => {
    expect(periodShortLabel('2024-W09', 'week', 'monday', 'en')).toBe('9');
    expect(periodShortLabel('2024-03-05', 'day', 'monday', 'en')).toBe('5');
    expect(periodShortLabel('2024-03', 'month', 'monday', 'en')).toBe('Mar');
  });
});
