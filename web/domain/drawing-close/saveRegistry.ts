// The page's mounted drawing panels by drawing id, through which the close gate saves, parks or
// lets go of them. In the main window a combined registry also reaches the drawings left dirty in
// drawing windows (foreign ones: dirty in the mirror, not in this page's dirty set).

import type { DrawingReleaseKind, DrawingReleaseNote, DrawingSaveEntry, DrawingUnsaveableReason } from '../drawing-panel';
import type { DirtyDrawingsStore } from './dirtyDrawings';
import type { RemoteDrawingWindowsPort } from './remotePort';

export interface SaveAllAnswer {
  readonly skipped: readonly string[];
}

export interface DrawingSaveRegistry {
  register(id: string, entry: DrawingSaveEntry): () => void;
  saveAll(ids: readonly string[]): Promise<SaveAllAnswer>;
  listUnsaveable(ids: readonly string[]): string[];
  unsaveableReason(id: string): DrawingUnsaveableReason | null;
  release(id: string, kind: DrawingReleaseKind): Promise<DrawingReleaseNote | null>;
}

export function createDrawingSaveRegistry(): DrawingSaveRegistry {
  const entries = new Map<string, DrawingSaveEntry>();
  const reasonOf = (id: string) => entries.get(id)?.unsaveableReason() ?? null;
  return {
    register(id, entry) {
      entries.set(id, entry);
      return () => {
        if (entries.get(id) === entry) entries.delete(id);
      };
    },
    async saveAll(ids) {
      const skipped: string[] = [];
      for (const id of ids) {
        const entry = entries.get(id);
        if (entry === undefined) {
          throw new Error(`drawingSaveRegistry: no mounted panel for dirty drawing ${id} — refusing to close it as if it had been saved`);
        }
        const answer = await entry.save();
        if (answer.kind === 'skipped') skipped.push(id);
        else if (answer.kind === 'failed') throw new Error(`drawingSaveRegistry: saving drawing ${id} failed`);
      }
      return { skipped };
    },
    listUnsaveable: (ids) => ids.filter((id) => reasonOf(id) !== null),
    unsaveableReason: reasonOf,
    release: async (id, kind) => {
      const entry = entries.get(id);
      return entry === undefined ? null : entry.release(kind);
    },
  };
}

/** The main window's registry: local panels first, then the drawing windows through their protocol. */
export function createCombinedSaveRegistry(
  local: DrawingSaveRegistry,
  dirty: DirtyDrawingsStore,
  remote: RemoteDrawingWindowsPort,
): DrawingSaveRegistry {
  const isForeign = (id: string) => remote.mirror.isDirty(id) && !dirty.getState().dirtyIds.has(id);
  const reasonOf = (id: string) => (isForeign(id) ? (remote.mirror.stateOf(id)?.unsaveable ?? null) : local.unsaveableReason(id));
  return {
    register: (id, entry) => local.register(id, entry),
    release: (id, kind) => local.release(id, kind),
    async saveAll(ids) {
      const foreign = ids.filter(isForeign);
      const own = ids.filter((id) => !foreign.includes(id));
      const localAnswer = await local.saveAll(own);
      const remoteAnswer = foreign.length > 0 ? await remote.save(foreign) : { skipped: [] };
      return { skipped: [...localAnswer.skipped, ...remoteAnswer.skipped] };
    },
    listUnsaveable: (ids) => ids.filter((id) => reasonOf(id) !== null),
    unsaveableReason: reasonOf,
  };
}
