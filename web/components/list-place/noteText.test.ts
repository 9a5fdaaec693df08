import dayjs from 'dayjs';
import { afterEach, describe, expect, it } from 'vitest';
import { compactDateText, noteDateText } from './noteText';

const at = new Date(2024, 0, 7, 9, 5).getTime();
const sameDay = new Date(2024, 0, 7, 23, 0).getTime();
const nextDay = new Date(2024, 0, 8, 1, 0).getTime();

afterEach(() => void dayjs.locale('en'));

describe('note dates', () => {
  it.each([
    ['ru', '7 янв., 09:05', '09:05', '7 янв.'],
    ['en', '7 Jan, 09:05', '09:05', '7 Jan'],
  ] as const)('in the %s interface: %s, today %s, another day %s', (language, long, today, otherDay) => {
    expect(noteDateText(at, language)).toBe(long);
    expect(compactDateText(at, sameDay, language)).toBe(today);
    expect(compactDateText(at, nextDay, language)).toBe(otherDay);
  });

  it('follow the language asked for, whatever the date library was last set to', () => {
    dayjs.locale('ru');
    expect(noteDateText(at, 'en')).toBe('7 Jan, 09:05');
    dayjs.locale('en');
    expect(compactDateText(at, nextDay, 'ru')).toBe('7 янв.');
  });
});
