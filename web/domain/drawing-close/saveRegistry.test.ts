// The save registry of mounted panels, the main window's combination with the drawing windows, and
// the parking of trashed drawings through them.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { DrawingReleaseRefusedError, type DrawingSaveAnswer, type DrawingSaveEntry, type DrawingUnsaveableReason } from '../drawing-panel';
import { createDirtyDrawingsStore } from './dirtyDrawings';
import { parkTrashedDrawings } from './parking';
import type { MirroredDrawingState, RemoteDrawingWindowsPort } from './remotePort';
import { createCombinedSaveRegistry, createDrawingSaveRegistry } from './saveRegistry';

const NOTE = { dirty: true, mode: 'edit', undoLost: false } as const;

function entry(save: DrawingSaveAnswer, reason: DrawingUnsaveableReason | null = null, release?: () => Promise<never>): DrawingSaveEntry {
  return { unsaveableReason: () => reason, save: async () => save, release: release ?? (async () => NOTE) };
}

function remoteWith(states: Record<string, MirroredDrawingState>, skipped: string[] = []) {
  const calls: string[] = [];
  const remote: RemoteDrawingWindowsPort = {
    mirror: { stateOf: (id) => states[id] ?? null, isDirty: (id) => id in states },
    foreignDirtyIds: (local) => Object.keys(states).filter((id) => !local.has(id)),
    save: async (ids) => {
      calls.push(`save ${ids.join(',')}`);
      return { skipped };
    },
    park: async (ids) => void calls.push(`park ${ids.join(',')}`),
    discard: async (ids) => void calls.push(`discard ${ids.join(',')}`),
    pruneToLiveWindows: async () => {},
    closeResolvedWindows: async () => {},
  };
  return { remote, calls };
}

afterEach(() => vi.restoreAllMocks());

describe('the save registry', () => {
  it('saves in order, collects the skipped ids, and refuses an id without a panel or a failed save', async () => {
    const registry = createDrawingSaveRegistry();
    registry.register('a', entry({ kind: 'saved' }));
    registry.register('t', entry({ kind: 'skipped', reason: 'trashed' }, 'trashed'));
    registry.register('f', entry({ kind: 'failed' }));

    await expect(registry.saveAll(['a', 't'])).resolves.toEqual({ skipped: ['t'] });
    await expect(registry.saveAll(['a', 'gone'])).rejects.toThrow(
      'drawingSaveRegistry: no mounted panel for dirty drawing gone — refusing to close it as if it had been saved',
    );
    await expect(registry.saveAll(['f'])).rejects.toThrow('drawingSaveRegistry: saving drawing f failed');
    expect([registry.listUnsaveable(['a', 't', 'x']), registry.unsaveableReason('x')]).toEqual([['t'], null]);
    await expect(registry.release('x', 'park')).resolves.toBeNull();
  });

  it('an unregister removes the id only while it still maps to that panel', () => {
    const registry = createDrawingSaveRegistry();
    const unregisterOld = registry.register('a', entry({ kind: 'saved' }, 'missing'));
    registry.register('a', entry({ kind: 'saved' }, 'trashed'));
    unregisterOld();
    expect(registry.unsaveableReason('a')).toBe('trashed');
  });

  it('the combined registry saves local panels first, then the foreign drawings in their windows', async () => {
    const local = createDrawingSaveRegistry();
    local.register('a', entry({ kind: 'skipped', reason: 'missing' }, 'missing'));
    const dirty = createDirtyDrawingsStore();
    dirty.setDrawingDirty('a', true);
    const { remote, calls } = remoteWith({ a: { title: 'A', unsaveable: null }, w: { title: 'W', unsaveable: 'trashed' } }, ['w']);
    const combined = createCombinedSaveRegistry(local, dirty, remote);

    await expect(combined.saveAll(['w', 'a'])).resolves.toEqual({ skipped: ['a', 'w'] });
    expect(calls).toEqual(['save w']);
    expect(combined.listUnsaveable(['a', 'w'])).toEqual(['a', 'w']);
    expect([combined.unsaveableReason('a'), combined.unsaveableReason('w')]).toEqual(['missing', 'trashed']);
  });
});

describe('parking trashed drawings', () => {
  it('parks local trashed drawings, counts a page without files as parked, refuses the rest, and asks the windows for theirs', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const local = createDrawingSaveRegistry();
    const release = vi.fn(async () => NOTE);
    local.register('t1', { ...entry({ kind: 'saved' }, 'trashed'), release });
    local.register(
      't2',
      entry({ kind: 'saved' }, 'trashed', () => Promise.reject(new DrawingReleaseRefusedError('park', 't2', 'no-file-layer'))),
    );
    local.register(
      't3',
      entry({ kind: 'saved' }, 'trashed', () => Promise.reject(new DrawingReleaseRefusedError('park', 't3', 'failed'))),
    );
    local.register(
      't4',
      entry({ kind: 'saved' }, 'trashed', () => Promise.reject(new DrawingReleaseRefusedError('park', 't4', 'released'))),
    );
    local.register('m', entry({ kind: 'saved' }, 'missing'));
    local.register('live', entry({ kind: 'saved' }));
    const { remote, calls } = remoteWith({ w: { title: 'W', unsaveable: 'trashed' }, v: { title: 'V', unsaveable: null } });
    const reportCloseRefusal = vi.fn();
    const deps = { local, isForeign: (id: string) => id === 'w' || id === 'v', remote, reportCloseRefusal };

    const result = await parkTrashedDrawings(deps, ['t1', 't2', 't3', 't4', 'm', 'live', 'w', 'v'], true);
    expect(result).toEqual({ parked: ['t1', 't2'], refused: ['t3', 't4'] });
    expect(release).toHaveBeenCalledWith('park');
    expect(calls).toEqual(['park w']);
    expect(reportCloseRefusal).toHaveBeenCalledTimes(1);
    expect(reportCloseRefusal.mock.calls[0]![0]).toMatchObject({ drawingId: 't3' });
    expect(error).toHaveBeenCalledWith(
      '[drawings] the unsaved buffer of a trashed drawing was not parked; its draft file is left as is',
      expect.any(DrawingReleaseRefusedError),
    );

    reportCloseRefusal.mockClear();
    await parkTrashedDrawings(deps, ['t3'], false);
    expect(reportCloseRefusal).not.toHaveBeenCalled();
  });
});

describe('the dirty drawings set', () => {
  it('is replaced on a change, keeps its identity otherwise, and shares one empty set', () => {
    const store = createDirtyDrawingsStore();
    const empty = store.getState().dirtyIds;
    const seen: number[] = [];
    store.subscribe(() => seen.push(store.getState().dirtyIds.size));
    store.setDrawingDirty('a', true);
    const withA = store.getState().dirtyIds;
    store.setDrawingDirty('a', true);
    expect(store.getState().dirtyIds).toBe(withA);
    store.forgetDrawing('a');
    expect(store.getState().dirtyIds).toBe(empty);
    expect(seen).toEqual([1, 0]);
  });
});
