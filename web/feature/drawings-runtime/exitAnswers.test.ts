// The exit answers of the main window: "save-all" saves here and in the drawing windows, then parks
// the trashed ones; "discard-all" parks the trashed ones at once, and lets the others go with their
// draft files, here and in the windows, only when the exit goes on.

import { describe, expect, it, vi } from 'vitest';
import {
  createCombinedSaveRegistry,
  createDirtyDrawingsStore,
  createDrawingSaveRegistry,
  parkTrashedDrawings,
  type RemoteDrawingWindowsPort,
} from '../../domain/drawing-close';
import type { DrawingReleaseKind, DrawingSaveEntry, DrawingUnsaveableReason } from '../../domain/drawing-panel';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { prepareDiscardAllDirtyDrawings, saveAllDirtyDrawings, type ExitDeps } from './exitAnswers';

/** Here: "a" (live), "t" (trashed), "x" dirty without a mounted panel; in windows: "w" (live), "wt" (trashed). */
function world() {
  const log: string[] = [];
  const entry = (id: string, reason: DrawingUnsaveableReason | null): DrawingSaveEntry => ({
    unsaveableReason: () => reason,
    save: async () => {
      log.push(`save ${id}`);
      return reason === null ? { kind: 'saved' } : { kind: 'skipped', reason };
    },
    release: async (kind: DrawingReleaseKind) => {
      log.push(`release ${id} ${kind}`);
      return { dirty: true, mode: 'edit', undoLost: false };
    },
  });
  const local = createDrawingSaveRegistry();
  local.register('a', entry('a', null));
  local.register('t', entry('t', 'trashed'));
  const dirtyStore = createDirtyDrawingsStore();
  for (const id of ['a', 't', 'x']) dirtyStore.setDrawingDirty(id, true);
  const states = { w: { title: 'W', unsaveable: null }, wt: { title: 'WT', unsaveable: 'trashed' as const } };
  const remote: RemoteDrawingWindowsPort = {
    mirror: { stateOf: (id) => states[id as keyof typeof states] ?? null, isDirty: (id) => id in states },
    foreignDirtyIds: (ids) => Object.keys(states).filter((id) => !ids.has(id)),
    save: async (ids) => {
      log.push(`window save ${ids.join(',')}`);
      return { skipped: ids.filter((id) => id === 'wt') };
    },
    park: async (ids) => void log.push(`window park ${ids.join(',')}`),
    discard: async (ids) => void log.push(`window discard ${ids.join(',')}`),
    pruneToLiveWindows: async () => {},
    closeResolvedWindows: async () => {},
  };
  const isForeign = (id: string) => remote.mirror.isDirty(id) && !dirtyStore.getState().dirtyIds.has(id);
  const saveRegistry = createCombinedSaveRegistry(local, dirtyStore, remote);
  const adapter = { deleteFile: async (path: string) => void log.push(`delete ${path}`) } as unknown as PlatformAdapter;
  const deps: ExitDeps = {
    adapter,
    drawingsDir: async () => '/data/drawings',
    dirtyStore,
    localRegistry: local,
    saveRegistry,
    remote,
    listDirtyDrawings: () => [...dirtyStore.getState().dirtyIds, ...remote.foreignDirtyIds(dirtyStore.getState().dirtyIds)],
    isForeign,
    parkTrashed: (ids, report) => parkTrashedDrawings({ local, isForeign, remote, reportCloseRefusal: vi.fn() }, ids, report),
  };
  return { deps, log, states };
}

describe('the exit answers', () => {
  it('"discard-all" parks the trashed drawings at once and lets every other one go when the exit goes on', async () => {
    const { deps, log } = world();
    const discard = await prepareDiscardAllDirtyDrawings(deps);
    expect(log).toEqual(['release t park', 'window park wt']);
    await discard();
    expect(log).toEqual([
      'release t park',
      'window park wt',
      'release a discard-any',
      'delete /data/drawings/drafts/x.json',
      'window discard w',
    ]);
  });

  it('"discard-all" still lets go the drawings of windows that stopped telling theirs as they closed', async () => {
    const { deps, log, states } = world();
    const discard = await prepareDiscardAllDirtyDrawings(deps);
    // The windows heard the exit's answer and closed: they no longer report a dirty drawing.
    for (const id of Object.keys(states)) delete states[id as keyof typeof states];
    await discard();
    expect(log.slice(2)).toEqual(['release a discard-any', 'delete /data/drawings/drafts/x.json', 'window discard w']);
  });

  it('"save-all" saves here, then in the windows, then parks the trashed ones', async () => {
    const { deps, log } = world();
    deps.localRegistry.register('x', {
      unsaveableReason: () => null,
      save: async () => {
        log.push('save x');
        return { kind: 'saved' };
      },
      release: async () => ({ dirty: false, mode: 'view', undoLost: false }),
    });
    await saveAllDirtyDrawings(deps);
    expect(log).toEqual(['save a', 'save t', 'save x', 'window save w,wt', 'release t park', 'window park wt']);
  });

  it('"save-all" fails when a dirty drawing has no panel to save it', async () => {
    const { deps } = world();
    await expect(saveAllDirtyDrawings(deps)).rejects.toThrow('no mounted panel for dirty drawing x');
  });
});
