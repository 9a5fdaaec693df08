// A page's drawing runtime: the drawings store, the dirty-drawings store, the save registry of its
// mounted panels (in the main window combined with the drawing windows) and the close gate with its
// prompt slot. The main window and every drawing window build one.

import {
  createCombinedSaveRegistry,
  createDirtyDrawingPrompt,
  createDirtyDrawingsStore,
  createDrawingCloseGate,
  createDrawingSaveRegistry,
  parkTrashedDrawings,
  type DirtyDrawingPrompt,
  type DirtyDrawingsStore,
  type DrawingCloseGate,
  type DrawingSaveRegistry,
  type ParkResult,
  type RemoteDrawingWindowsPort,
} from '../../domain/drawing-close';
import { resolveDrawingsDir } from '../../domain/drawings';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { showMainWindow } from '../../platform/commands';
import { createDrawingsStore, type DrawingsDirSource } from './createDrawingsStore';
import type { DrawingsStore } from './types';

export interface DrawingRuntimeOptions {
  /** The main window's view of its drawing windows; absent in a drawing window. */
  readonly remote?: RemoteDrawingWindowsPort | null;
  /** Shows the failure of the first refused park. */
  readonly reportCloseRefusal: (error: unknown) => void;
  readonly drawingsDir?: DrawingsDirSource;
  /** Brings the main window forward before the exit question (desktop only). */
  readonly revealHost?: () => Promise<void>;
}

export interface DrawingRuntime {
  readonly adapter: PlatformAdapter;
  readonly deviceId: string;
  readonly drawingsDir: DrawingsDirSource;
  readonly drawingsStore: DrawingsStore;
  readonly dirtyStore: DirtyDrawingsStore;
  /** This page's own panels. */
  readonly localRegistry: DrawingSaveRegistry;
  /** The registry the gate uses: the local one, or in the main window the combined one. */
  readonly saveRegistry: DrawingSaveRegistry;
  readonly gate: DrawingCloseGate;
  readonly prompt: DirtyDrawingPrompt;
  readonly remote: RemoteDrawingWindowsPort | null;
  /** Dirty in a drawing window and not here. */
  isForeign(id: string): boolean;
  /** Local dirty ids, then the foreign ones. */
  listDirtyDrawings(): string[];
  /** Parks the trashed ones among `ids` (local panels, then the windows of foreign ones). */
  parkTrashed(ids: readonly string[], report: boolean): Promise<ParkResult>;
}

export function createDrawingRuntime(adapter: PlatformAdapter, deviceId: string, options: DrawingRuntimeOptions): DrawingRuntime {
  const remote = options.remote ?? null;
  const drawingsDir = options.drawingsDir ?? (() => resolveDrawingsDir(adapter));
  const drawingsStore = createDrawingsStore(adapter, deviceId, drawingsDir);
  const dirtyStore = createDirtyDrawingsStore();
  const localRegistry = createDrawingSaveRegistry();
  const saveRegistry = remote === null ? localRegistry : createCombinedSaveRegistry(localRegistry, dirtyStore, remote);
  const prompt = createDirtyDrawingPrompt();
  const revealHost = options.revealHost ?? (() => (adapter.runtime === 'desktop' ? showMainWindow() : Promise.resolve()));

  const isForeign = (id: string) => remote !== null && remote.mirror.isDirty(id) && !dirtyStore.getState().dirtyIds.has(id);
  const listDirtyDrawings = () => {
    const local = dirtyStore.getState().dirtyIds;
    return [...local, ...(remote?.foreignDirtyIds(local) ?? [])];
  };
  const parkTrashed = (ids: readonly string[], report: boolean) =>
    parkTrashedDrawings({ local: localRegistry, isForeign, remote, reportCloseRefusal: options.reportCloseRefusal }, ids, report);

  const gate = createDrawingCloseGate({
    listDirtyDrawings,
    listUnsaveableDrawings: (ids) => saveRegistry.listUnsaveable(ids),
    askClose: prompt.askClose,
    askExit: prompt.askExit,
    askReplace: prompt.askReplace,
    saveDrawings: (ids) => saveRegistry.saveAll(ids),
    parkTrashedDrawings: (ids) => parkTrashed(ids, true),
    dismissPrompt: prompt.dismiss,
    revealHost,
  });

  return {
    adapter,
    deviceId,
    drawingsDir,
    drawingsStore,
    dirtyStore,
    localRegistry,
    saveRegistry,
    gate,
    prompt,
    remote,
    isForeign,
    listDirtyDrawings,
    parkTrashed,
  };
}
