import { describe, expect, it } from 'vitest';
import { firstSelectable, pickerItems, stepSelectable, type PickerNote } from './pickerItems';

const note = (id: string, title: string | null, updatedAt: number): PickerNote => ({ id, title, updatedAt });
const NOTES = [
  note('a', 'Shopping list', 10),
  note('b', 'Trip to Kazan', 60),
  note('c', 'ПОКУПКИ на неделю', 30),
  note('d', null, 50),
  note('e', 'Kitchen shopping', 40),
  note('f', 'Garden', 20),
  note('g', 'Books', 5),
];

const ids = (items: readonly { id: string }[]) => items.map((item) => item.id);

describe('pickerItems', () => {
  it.each([
    ['blank query: the five newest notes', '  ', ['b', 'd', 'e', 'c', 'f']],
    ['any letter case of the title', 'SHOPPING', ['e', 'a']],
    ['Cyrillic in another case', 'покупки', ['c']],
    ['a note without a title matches only the blank query', 'note', []],
    ['nothing matches', 'zebra', []],
  ])('%s', (_case, query, expected) => {
    expect(ids(pickerItems(NOTES, query, null))).toEqual(expected);
  });

  it('lists the current note, marked, and the keyboard skips it', () => {
    const items = pickerItems(NOTES, '', 'b');
    expect(items.map((item) => [item.id, item.isCurrent])).toEqual([
      ['b', true],
      ['d', false],
      ['e', false],
      ['c', false],
      ['f', false],
    ]);
    expect(firstSelectable(items)).toBe(1);
    expect(stepSelectable(items, 1, -1)).toBe(1);
    expect(stepSelectable(items, 1, 1)).toBe(2);
    expect(stepSelectable(items, 4, 1)).toBe(4);
  });

  it('has nothing to choose when only the current note matches', () => {
    const items = pickerItems(NOTES, 'trip', 'b');
    expect(items).toHaveLength(1);
    expect(firstSelectable(items)).toBe(-1);
  });
});
