import { describe, expect, it, vi } from 'vitest';
import { ws } from '../../domain/workspace/testWorkspace';
import type { TabRef } from '../../domain/workspace';
import type { NotesStore } from '../../stores/notes-store';
import { closeOpened } from './closeOpened';

function fakeStore(answer: 'proceed' | 'cancel') {
  const gated: TabRef[][] = [];
  const store = {
    getState: () => ({
      workspace: ws([
        { id: 'g1', tabs: ['A', 'd:X'] },
        { id: 'g2', tabs: ['B'] },
      ]),
      windowedNoteIds: ['W'],
      windowedDrawingIdsSet: new Set(['Y']),
    }),
    closeTabsByRefs: vi.fn(async (refs: readonly TabRef[]) => {
      gated.push([...refs]);
      return answer;
    }),
  } as unknown as NotesStore;
  return { store, gated };
}

describe('closeOpened', () => {
  it('asks the close gate once about the tabs and the drawings in windows, then closes the drawing windows', async () => {
    const { store, gated } = fakeStore('proceed');
    const closeDrawingWindows = vi.fn(async () => {});
    await closeOpened(store, ['A', 'W', 'B'], ['X', 'Y'], closeDrawingWindows);
    expect(gated).toEqual([
      [
        { kind: 'note', id: 'A' },
        { kind: 'note', id: 'B' },
        { kind: 'drawing', id: 'X' },
        { kind: 'drawing', id: 'Y' },
      ],
    ]);
    expect(closeDrawingWindows).toHaveBeenCalledWith([{ kind: 'drawing', id: 'Y' }]);
  });

  it('closes nothing more when the gate cancels', async () => {
    const { store } = fakeStore('cancel');
    const closeDrawingWindows = vi.fn(async () => {});
    await closeOpened(store, ['A'], ['Y'], closeDrawingWindows);
    expect(closeDrawingWindows).not.toHaveBeenCalled();
  });

  it('only notes in windows: no gate question at all', async () => {
    const { store, gated } = fakeStore('cancel');
    await closeOpened(store, ['W'], [], vi.fn());
    expect(gated).toEqual([]);
  });
});
