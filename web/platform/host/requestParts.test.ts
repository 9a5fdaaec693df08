import { describe, expect, it } from 'vitest';
import { PART_LENGTH, requestParts, requestText, type LongRequest } from './requestParts';

/** No surrogate of a pair without its other half. */
const wellFormed = (text: string) => !/[\ud800-\udfff]/u.test(text);

const long = (text: string, times: number) => text.repeat(Math.ceil(times / text.length)).slice(0, times);

/** Every part of the request, joined as the host joins them. */
function parts(request: string | LongRequest, partLength?: number): string[] {
  if (typeof request === 'string') throw new Error('a short request has no parts');
  return [...requestParts(request, partLength)];
}

describe('a request in parts', () => {
  it('is written whole while it is short', () => {
    const args = { sql: 'SELECT 1', values: ['ёж', 2, null] };
    expect(requestText(3, 'sql.select', args)).toBe(JSON.stringify({ id: 3, cmd: 'sql.select', args }));
  });

  it.each<[string, Record<string, unknown>]>([
    ['a note of Cyrillic text, emoji astride every cut', { values: [long('Заметка 😀 ', 3 * PART_LENGTH + 7), 'id'] }],
    ['marks JSON escapes, line feeds and control characters', { text: long('"\\\n\t\u0001 ', 2 * PART_LENGTH + 3) }],
    ['lone surrogates', { text: long('a\ud83d b\ude00 ', 2 * PART_LENGTH) }],
    [
      'several long strings among values JSON leaves out or writes as null',
      {
        sql: 'UPDATE t SET a = ?, b = ?',
        values: [long('x', PART_LENGTH + 1), undefined, () => 1, long('ы', 2 * PART_LENGTH)],
        skipped: undefined,
        when: new Date(0),
        nested: { deep: [{ text: long('y', PART_LENGTH + 5) }] },
      },
    ],
    ['no long string, many short ones', { ids: Array.from({ length: 30_000 }, (_, i) => `note-${i}`) }],
  ])('joins to the text JSON gives: %s', (_, args) => {
    const request = requestText(9, 'probe', args);
    const all = parts(request);
    expect(all.join('')).toBe(JSON.stringify({ id: 9, cmd: 'probe', args }));
    expect(all.length).toBeGreaterThan(1);
    for (const part of all) {
      // Each part is text of its own: no surrogate pair cut in two.
      expect(wellFormed(part)).toBe(true);
      expect(part.length).toBeLessThanOrEqual(6 * PART_LENGTH);
    }
    expect((request as LongRequest).minLength).toBeLessThanOrEqual(all.join('').length);
  });

  it('never cuts a pair, even where a part has room for one unit only', () => {
    const text = 'a😀😀b😀'.repeat(20);
    const request: LongRequest = { segments: [`{"t":"😀`, { long: text }, '}'], minLength: 0 };
    for (const partLength of [1, 2, 3, 7]) {
      const all = parts(request, partLength);
      expect(all.join('')).toBe(`{"t":"😀${JSON.stringify(text)}}`);
      expect(all.every((part) => wellFormed(part))).toBe(true);
    }
  });

  it('refuses arguments that are not JSON', () => {
    expect(() => requestText(1, 'probe', { n: 1n, text: long('x', PART_LENGTH + 1) })).toThrow(TypeError);
  });
});
