import { describe, expect, it } from 'vitest';
import type { Grouping } from '../notes-place';
import { arrangeDrawings, type ViewDrawing } from './view';

const DAY = 86_400_000;
const base = new Date(2026, 11, 10, 12).getTime();

function drawing(id: string, daysAgo: number, extra: Partial<ViewDrawing> = {}): ViewDrawing {
  const at = base - daysAgo * DAY;
  return { id, isPinned: false, createdAt: at, updatedAt: at, deletedAt: null, width: 1600, height: 900, ...extra };
}

const byDay: Grouping = { granularity: 'day', field: 'createdAt', direction: 'desc', weekStart: 'monday' };

describe('arrangeDrawings', () => {
  const list = [drawing('p', 5, { isPinned: true }), drawing('a', 0), drawing('b', 0), drawing('c', 2, { height: 0 })];

  it('sets pinned drawings apart and keeps the rest in list order', () => {
    const out = arrangeDrawings(list, true, null);
    expect(out.pinned.map((i) => i.id)).toEqual(['p']);
    expect((out.others as readonly { id: string }[]).map((i) => i.id)).toEqual(['a', 'b', 'c']);
    expect(out.orderedIds).toEqual(['p', 'a', 'b', 'c']);
    expect(out.periods).toBeNull();
  });

  it('takes the aspect from the size, 1 for a drawing without height', () => {
    const out = arrangeDrawings(list, false, null);
    const items = out.others as readonly { id: string; aspect: number }[];
    expect(items[0]!.aspect).toBeCloseTo(16 / 9, 9);
    expect(items.find((i) => i.id === 'c')!.aspect).toBe(1);
  });

  it('groups only the others by period, headers interleaved in the list rows', () => {
    const out = arrangeDrawings(list, true, byDay);
    const others = out.others as ReadonlyMap<string, readonly { id: string }[]>;
    expect([...others.values()].map((items) => items.map((i) => i.id))).toEqual([['a', 'b'], ['c']]);
    expect(out.entries.map((e) => (e.kind === 'header' ? 'H' : e.id))).toEqual(['p', 'H', 'a', 'b', 'H', 'c']);
    expect(out.orderedIds).toEqual(['p', 'a', 'b', 'c']);
  });

  it('leaves pinned drawings among the others when they are not set apart', () => {
    const out = arrangeDrawings(list, false, byDay);
    expect(out.pinned).toEqual([]);
    expect(out.orderedIds).toEqual(['a', 'b', 'c', 'p']);
  });
});
