import { describe, expect, it } from 'vitest';
import { bodyOf, formatCompactDate, formatNoteDate, trimmedBodySnippet } from './noteText';

describe('note text', () => {
  it('the body is what follows the title line', () => {
    expect(bodyOf('Title\nfirst\nsecond')).toBe('first\nsecond');
    expect(bodyOf('Only a title')).toBe('');
    expect(bodyOf('\n')).toBe('');
  });

  it('a snippet that begins with the whole title line keeps the part after it', () => {
    const parts = [
      { text: 'Plan', matched: false },
      { text: ' for ', matched: false },
      { text: 'mars', matched: true },
    ];
    expect(trimmedBodySnippet(parts, 'Plan\n for mars and more')).toEqual([
      { text: ' for ', matched: false },
      { text: 'mars', matched: true },
    ]);
  });

  it('a snippet whose matches lie only in the title gives way to the plain body', () => {
    const parts = [
      { text: 'Mars', matched: true },
      { text: ' trip', matched: false },
    ];
    expect(trimmedBodySnippet(parts, 'Mars trip\nbudget')).toBeNull();
  });

  it('a snippet from the middle of the body is kept whole', () => {
    const parts = [
      { text: '…the ', matched: false },
      { text: 'mars', matched: true },
    ];
    expect(trimmedBodySnippet(parts, 'Plan\nsee the mars')).toEqual(parts);
  });

  it('dates are written the Russian way', () => {
    const at = new Date(2024, 0, 7, 9, 5).getTime();
    expect(formatNoteDate(at)).toMatch(/^7 янв\.?,? 09:05$/);
    expect(formatCompactDate(at, new Date(2024, 0, 7, 23, 0).getTime())).toBe('09:05');
    expect(formatCompactDate(at, new Date(2024, 0, 8, 1, 0).getTime())).toMatch(/^7 янв\.?$/);
  });
});
