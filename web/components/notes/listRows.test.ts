import { describe, expect, it } from 'vitest';
import type { NoteRecord } from '../../stores/notes-store';
import { listRows, orderedIds, rowKey } from './listRows';

const note = (id: string, isPinned = false) => ({ id, isPinned }) as NoteRecord;

describe('notes list rows', () => {
  it('takes pinned notes out into one block above the others', () => {
    const rows = listRows([note('a'), note('p1', true), note('b'), note('p2', true)], true);
    expect(rows.map(rowKey)).toEqual(['pinned-block', 'a', 'b']);
    expect(orderedIds(rows)).toEqual(['p1', 'p2', 'a', 'b']);
    expect(rows[0]).toMatchObject({ kind: 'pinned', hasOthers: true });
  });

  it('keeps pinned notes in place where the view does not set them apart', () => {
    expect(listRows([note('a'), note('p1', true)], false).map(rowKey)).toEqual(['a', 'p1']);
  });

  it('has no block without pinned notes, and no "others" part without others', () => {
    expect(listRows([note('a')], true).map(rowKey)).toEqual(['a']);
    expect(listRows([note('p', true)], true)[0]).toMatchObject({ kind: 'pinned', hasOthers: false });
  });
});
