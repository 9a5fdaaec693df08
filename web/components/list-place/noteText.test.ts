import { describe, expect, it } from 'vitest';
import { formatCompactDate, formatNoteDate } from './noteText';

describe('note dates', () => {
  it('are written the Russian way', () => {
    const at = new Date(2024, 0, 7, 9, 5).getTime();
    expect(formatNoteDate(at)).toMatch(/^7 янв\.?,? 09:05$/);
    expect(formatCompactDate(at, new Date(2024, 0, 7, 23, 0).getTime())).toBe('09:05');
    expect(formatCompactDate(at, new Date(2024, 0, 8, 1, 0).getTime())).toMatch(/^7 янв\.?$/);
  });
});
