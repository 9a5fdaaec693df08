import { afterEach, describe, expect, it, vi } from 'vitest';
import { DrawingReleaseRefusedError, type DrawingReleaseKind } from '../../domain/drawing-panel';
import { removeDrawings, type DrawingRemovalMode } from './removeDrawings';

type Park = 'ok' | 'refused' | 'no-file-layer';

function fakeDeps(park: Record<string, Park> = {}, failRemoval = false) {
  const calls: string[] = [];
  const deps = {
    softDeleteDrawings: async (ids: readonly string[]) => {
      if (failRemoval) throw new Error('disk full');
      calls.push(`trash ${ids.join(',')}`);
    },
    permanentlyDeleteDrawings: async (ids: readonly string[]) => {
      if (failRemoval) throw new Error('disk full');
      calls.push(`purge ${ids.join(',')}`);
    },
    forgetDrawing: (id: string) => void calls.push(`forget ${id}`),
    closeDrawingTab: async (id: string, group?: string) => void calls.push(`close ${id}${group ? `@${group}` : ''}`),
    release: async (id: string, kind: DrawingReleaseKind) => {
      calls.push(`${kind} ${id}`);
      const answer = park[id] ?? 'ok';
      if (answer === 'refused') throw new DrawingReleaseRefusedError(kind, id, 'failed');
      if (answer === 'no-file-layer') throw new DrawingReleaseRefusedError(kind, id, 'no-file-layer');
      return { dirty: true, mode: 'edit', undoLost: false };
    },
  };
  return { deps, calls };
}

afterEach(() => vi.restoreAllMocks());

describe('removeDrawings', () => {
  it.each<[string, DrawingRemovalMode, Record<string, Park>, string[], number]>([
    [
      'trash parks each drawing, then forgets it and closes its tab',
      'trash',
      {},
      ['trash a,b', 'park a', 'forget a', 'close a@g1', 'park b', 'forget b', 'close b@g1'],
      0,
    ],
    [
      'a refused park keeps only that tab open and is logged',
      'trash',
      { a: 'refused' },
      ['trash a,b', 'park a', 'park b', 'forget b', 'close b@g1'],
      1,
    ],
    [
      'a page without files refuses silently',
      'trash',
      { a: 'no-file-layer' },
      ['trash a,b', 'park a', 'park b', 'forget b', 'close b@g1'],
      0,
    ],
    ['forever never parks', 'forever', { a: 'refused' }, ['purge a,b', 'forget a', 'close a@g1', 'forget b', 'close b@g1'], 0],
  ])('%s', async (_name, mode, park, expected, logged) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { deps, calls } = fakeDeps(park);
    await removeDrawings(deps, mode, ['a', 'b'], 'g1');
    expect(calls).toEqual(expected);
    expect(error).toHaveBeenCalledTimes(logged);
    if (logged > 0)
      expect(error.mock.calls[0]![0]).toBe('[remove-drawings] the unsaved buffer of a trashed drawing was not parked; its tab stays open');
  });

  it('does nothing for no ids', async () => {
    const { deps, calls } = fakeDeps();
    await removeDrawings(deps, 'trash', []);
    expect(calls).toEqual([]);
  });

  it('stops when the removal fails and leaves every tab alone', async () => {
    const { deps, calls } = fakeDeps({}, true);
    await expect(removeDrawings(deps, 'trash', ['a'])).rejects.toThrow('disk full');
    expect(calls).toEqual([]);
  });

  it('goes on with the next drawing when a tab cannot be closed', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { deps, calls } = fakeDeps();
    deps.closeDrawingTab = async (id: string) => {
      if (id === 'a') throw new Error('gate refused');
      calls.push(`close ${id}`);
    };
    await removeDrawings(deps, 'forever', ['a', 'b']);
    expect(calls).toEqual(['purge a,b', 'forget a', 'forget b', 'close b']);
    expect(error).toHaveBeenCalledOnce();
  });
});
