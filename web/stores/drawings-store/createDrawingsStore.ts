// Builds a page's drawings store. Lists load by the rule of list reads (the newest started load
// wins; a failed one leaves no list of another query), by-id reads apply only when newer than the
// last applied one and the drawing was not forgotten meanwhile, and other windows' changes are
// applied one batch after another in arrival order.

import { onTagsChanged, onEntitiesChanged } from '../../domain/db/changeEvents';
import { runPostCommitStep } from '../../domain/db/postCommit';
import { onCommittedChanges, runInTransaction, type EntityChange } from '../../domain/db/transaction';
import {
  insertBlankDrawing,
  lastAnnotationSaveAt,
  listLiveAnnotations,
  listLiveDrawingIds,
  readDrawing,
  readDrawings,
  readDrawingDraftFile,
  readSavedDrawing,
  readThumbnailVersions,
  renameDrawing,
  restoreDrawings,
  searchDrawings,
  setDrawingColor,
  setDrawingsArchived,
  setDrawingsPinned,
  softDeleteDrawings,
  type DrawingQuery,
} from '../../domain/drawings';
import { isColorKey } from '../../domain/colors/colorKeys';
import { createListReads } from '../../domain/list-reads/listReads';
import { countTrash, purgeEntities, purgeShownTrash, purgeTrash } from '../../domain/purge';
import type { PlatformAdapter } from '../../platform/adapter/types';
import { messageOf } from '../../platform/notifications';
import { createStore } from '../../platform/store';
import { mainLoaderFor, runMainLoader, type MainLoader } from './listLoaders';
import { listWithout, mergeEntries, reconcileList, reconcileRecord, sameAnnotationList, withoutKeys } from './reconcile';
import type { DrawingPlaceQuery, DrawingRecord, DrawingsStore, DrawingsStoreState } from './types';

const INITIAL_STATE: DrawingsStoreState = {
  drawings: [],
  view: 'drawings',
  placeDrawings: [],
  drawingsById: new Map(),
  annotationsByDrawingId: new Map(),
  thumbVersionById: new Map(),
  segmentCounts: null,
  listError: null,
  placeListError: null,
};

export type DrawingsDirSource = () => Promise<string | null>;

function placeQueryOf(query: DrawingPlaceQuery): DrawingQuery {
  return 'openedIds' in query ? { ...query, openedIds: [...query.openedIds] } : { ...query, view: 'trash' };
}

export function createDrawingsStore(adapter: PlatformAdapter, deviceId: string, drawingsDir: DrawingsDirSource): DrawingsStore {
  const store = createStore(INITIAL_STATE);
  const set = store.set;

  let mainLoader: MainLoader | null = null;
  let placeQuery: DrawingQuery | null = null;
  /** The reads of `drawings` and of `placeDrawings`, each by the rule of list reads. */
  const mainReads = createListReads();
  const placeReads = createListReads();
  let requestCounter = 0;
  const invalidation = new Map<string, number>();
  const appliedRowRead = new Map<string, number>();
  const appliedAnnotationRead = new Map<string, number>();
  let foreignChain: Promise<void> = Promise.resolve();

  const knownRecords = (records: readonly DrawingRecord[]) =>
    mergeEntries(
      store.state.drawingsById,
      records.map((record) => [record.id, reconcileRecord(store.state.drawingsById.get(record.id), record)] as const),
    );

  // --- lists ------------------------------------------------------------------------------------

  async function loadMain(): Promise<void> {
    const loader = mainLoader;
    if (loader === null) return;
    const read = mainReads.begin(JSON.stringify(loader));
    try {
      const { drawings, counts } = await runMainLoader(adapter, loader);
      if (!mainReads.current(read)) return;
      const versions = await readThumbnailVersions(
        adapter,
        drawings.map((d) => d.id),
      );
      if (!mainReads.answered(read)) return;
      const byId = knownRecords(drawings);
      set({
        drawings: reconcileList(store.state.drawings, drawings, byId),
        drawingsById: byId,
        thumbVersionById: mergeEntries(store.state.thumbVersionById, versions),
        segmentCounts: sameCounts(store.state.segmentCounts, counts) ? store.state.segmentCounts : counts,
        listError: null,
      });
    } catch (err) {
      // A list of another query goes, and the place says what failed.
      const failed = mainReads.failed(read);
      if (failed === 'superseded') return;
      set({ ...(failed === 'cleared' ? { drawings: [] } : {}), listError: messageOf(err) });
      throw err;
    }
  }

  async function loadPlace(): Promise<void> {
    const query = placeQuery;
    if (query === null) return;
    const read = placeReads.begin(JSON.stringify(query));
    try {
      const drawings = await searchDrawings(adapter, query);
      if (!placeReads.current(read)) return;
      const versions = await readThumbnailVersions(
        adapter,
        drawings.map((d) => d.id),
      );
      if (!placeReads.answered(read)) return;
      const byId = knownRecords(drawings);
      set({
        placeDrawings: reconcileList(store.state.placeDrawings, drawings, byId),
        drawingsById: byId,
        thumbVersionById: mergeEntries(store.state.thumbVersionById, versions),
        placeListError: null,
      });
    } catch (err) {
      const failed = placeReads.failed(read);
      if (failed === 'superseded') return;
      set({ ...(failed === 'cleared' ? { placeDrawings: [] } : {}), placeListError: messageOf(err) });
      throw err;
    }
  }

  const reloadLists = () => Promise.all([mainLoader !== null ? loadMain() : undefined, loadPlace()]).then(() => undefined);

  // --- one drawing --------------------------------------------------------------------------------

  const invalidated = (id: string, noted: number) => (invalidation.get(id) ?? 0) !== noted;

  async function readOne(id: string): Promise<void> {
    const noted = invalidation.get(id) ?? 0;
    const request = ++requestCounter;
    const annotations = listLiveAnnotations(adapter, id).then((list) => {
      if (invalidated(id, noted) || (appliedAnnotationRead.get(id) ?? 0) > request) return;
      appliedAnnotationRead.set(id, request);
      set({ annotationsByDrawingId: mergeEntries(store.state.annotationsByDrawingId, [[id, list]], sameAnnotationList) });
    });
    const [record, versions] = await Promise.all([readDrawing(adapter, id), readThumbnailVersions(adapter, [id]), annotations]);
    if (record === null) {
      try {
        await forget([id]);
      } catch (err) {
        console.error('[drawingsStore] re-reading the lists after a missing drawing failed', err);
      }
      return;
    }
    if (invalidated(id, noted) || (appliedRowRead.get(id) ?? 0) > request) return;
    appliedRowRead.set(id, request);
    set({
      drawingsById: mergeEntries(store.state.drawingsById, [[id, reconcileRecord(store.state.drawingsById.get(id), record)]]),
      thumbVersionById: mergeEntries(store.state.thumbVersionById, versions),
    });
  }

  /** `readOne` for the rows (and thumbnail versions) of many drawings at once, without their annotations. */
  async function readRows(ids: readonly string[]): Promise<void> {
    if (ids.length === 0) return;
    const noted = new Map(ids.map((id) => [id, invalidation.get(id) ?? 0]));
    const request = ++requestCounter;
    const [records, versions] = await Promise.all([readDrawings(adapter, ids), readThumbnailVersions(adapter, ids)]);
    const fresh = records.filter(
      (record) => !invalidated(record.id, noted.get(record.id) ?? 0) && (appliedRowRead.get(record.id) ?? 0) <= request,
    );
    for (const record of fresh) appliedRowRead.set(record.id, request);
    set({
      drawingsById: mergeEntries(
        store.state.drawingsById,
        fresh.map((record) => [record.id, reconcileRecord(store.state.drawingsById.get(record.id), record)] as const),
      ),
      thumbVersionById: mergeEntries(store.state.thumbVersionById, versions),
    });
    const found = new Set(records.map((record) => record.id));
    const missing = ids.filter((id) => !found.has(id));
    if (missing.length === 0) return;
    try {
      await forget(missing);
    } catch (err) {
      console.error('[drawingsStore] re-reading the lists after a missing drawing failed', err);
    }
  }

  async function forget(ids: readonly string[]): Promise<void> {
    if (ids.length === 0) return;
    for (const id of ids) invalidation.set(id, (invalidation.get(id) ?? 0) + 1);
    set({
      drawings: listWithout(store.state.drawings, ids),
      placeDrawings: listWithout(store.state.placeDrawings, ids),
      drawingsById: withoutKeys(store.state.drawingsById, ids),
      annotationsByDrawingId: withoutKeys(store.state.annotationsByDrawingId, ids),
      thumbVersionById: withoutKeys(store.state.thumbVersionById, ids),
    });
    await reloadLists();
  }

  /** The ids of those drawings whose row or annotations this store holds. */
  const heldOf = (ids: readonly string[]) =>
    ids.filter((id) => store.state.drawingsById.has(id) || store.state.annotationsByDrawingId.has(id));

  /**
   * After a write that moved drawings between lists: re-read the ones this store holds (their rows
   * in one read, and the annotations of those whose annotations it holds), then both lists.
   */
  async function afterMembershipWrite(changed: readonly string[]): Promise<void> {
    if (changed.length === 0) return;
    const held = heldOf(changed);
    const annotated = held.filter((id) => store.state.annotationsByDrawingId.has(id));
    const plain = held.filter((id) => !store.state.annotationsByDrawingId.has(id));
    await Promise.all([...annotated.map(readOne), readRows(plain)]);
    await reloadLists();
  }

  async function afterModifiedWrite(id: string, written: boolean): Promise<void> {
    if (!written) return;
    await readOne(id);
    await reloadLists();
  }

  async function forgetPurged(ids: readonly string[], step: string): Promise<void> {
    await runPostCommitStep(step, () => forget(ids));
  }

  // --- keeping current -------------------------------------------------------------------------

  function reloadAfterTags(): void {
    const isSearch = mainLoader?.kind === 'search';
    Promise.all([isSearch ? loadMain() : undefined, loadPlace()]).catch((err: unknown) =>
      console.error('[drawingsStore] reload after a tags change failed', err),
    );
  }

  async function applyForeignBatch(changes: readonly EntityChange[]): Promise<void> {
    const purged = [...new Set(changes.filter((c) => c.change === 'purged').map((c) => c.id))];
    const others = changes.filter((c) => c.change !== 'purged');
    const work: Promise<unknown>[] = [];
    if (purged.length > 0) {
      work.push(forget(purged));
    } else {
      const membership = others.some((c) => c.change === 'membership');
      if (mainLoader !== null && (membership || (mainLoader.kind === 'search' && others.length > 0))) work.push(loadMain());
      if (placeQuery !== null && others.length > 0) work.push(loadPlace());
    }
    const purgedSet = new Set(purged);
    const held = heldOf([...new Set(others.map((c) => c.id))].filter((id) => !purgedSet.has(id)));
    for (const id of held) work.push(readOne(id));
    await Promise.all(work);
  }

  onCommittedChanges(adapter, (changes) => {
    if (changes.tagsChanged === true) reloadAfterTags();
  });
  onTagsChanged(adapter, () => reloadAfterTags());
  onEntitiesChanged(adapter, (payload) => {
    const drawings = (Array.isArray(payload?.changes) ? payload.changes : []).filter((c) => c?.kind === 'drawing');
    if (drawings.length === 0) return;
    foreignChain = foreignChain
      .then(() => applyForeignBatch(drawings))
      .catch((err: unknown) => console.error('[drawingsStore] applying a foreign entities-changed failed', err));
  });

  // --- operations ----------------------------------------------------------------------------------

  return {
    getState: store.getState,
    subscribe: store.subscribe,
    async refresh() {
      mainLoader ??= { kind: 'plain', view: store.state.view, pinnedSection: false };
      await loadMain();
    },
    async setView(view) {
      set({ view });
      mainLoader = { kind: 'plain', view, pinnedSection: false };
      await loadMain();
    },
    async setSearchQuery(view, queryText, exactMatch, options = {}) {
      set({ view });
      mainLoader = mainLoaderFor(view, queryText, exactMatch, options);
      await loadMain();
    },
    async setPlaceQuery(query) {
      if (query === null) {
        // Any read in flight is overtaken, and the empty list answers no query but this one.
        placeReads.answered(placeReads.begin(JSON.stringify(null)));
        placeQuery = null;
        if (store.state.placeDrawings.length > 0 || store.state.placeListError !== null) set({ placeDrawings: [], placeListError: null });
        return;
      }
      placeQuery = placeQueryOf(query);
      await loadPlace();
    },
    loadDrawing: (id) => readOne(id),
    readSavedDrawing: (id) => readSavedDrawing(adapter, id),
    async readDrawingDraftForOpen(id) {
      try {
        const dir = await drawingsDir();
        if (dir === null) return null;
        const draft = await readDrawingDraftFile(adapter, dir, id);
        if (draft === null) return null;
        const lastContentSaveAt = draft.base.rule === 'time' ? await lastAnnotationSaveAt(adapter, id) : null;
        return { draft, lastContentSaveAt };
      } catch (err) {
        console.error(`store/drawingsStore: подбор черновика ${id} не удался`, err);
        return null;
      }
    },
    async createBlankDrawing({ width, height, background }) {
      const id = crypto.randomUUID();
      const { result } = await runInTransaction(adapter, (tx) =>
        insertBlankDrawing(tx, deviceId, { id, width, height, background, origin: 'blank' }),
      );
      set({ drawingsById: mergeEntries(store.state.drawingsById, [[result.id, result]]) });
      return result;
    },
    async softDeleteDrawings(ids) {
      await afterMembershipWrite(await softDeleteDrawings(adapter, deviceId, ids));
    },
    async restoreDrawings(ids) {
      await afterMembershipWrite(await restoreDrawings(adapter, deviceId, ids));
    },
    async permanentlyDeleteDrawings(ids) {
      const purged = await purgeEntities(adapter, ids, { drawingsDir });
      const drawingIds = purged.filter((t) => t.kind === 'drawing').map((t) => t.id);
      await forgetPurged(drawingIds, 'drawingsStore.permanentlyDeleteDrawings: cache refresh');
    },
    async emptyDrawingsTrash(ids, progress) {
      const purged =
        ids === undefined
          ? await purgeTrash(adapter, { kind: 'drawing' }, { drawingsDir })
          : await purgeShownTrash(adapter, ids, { drawingsDir });
      progress?.onCommitted?.();
      const drawingIds = purged.filter((t) => t.kind === 'drawing').map((t) => t.id);
      await forgetPurged(drawingIds, 'drawingsStore.emptyDrawingsTrash: cache refresh');
      return drawingIds.length;
    },
    countTrashedDrawings: () => countTrash(adapter, { kind: 'drawing' }),
    listLiveDrawingIds: () => listLiveDrawingIds(adapter),
    async setDrawingsArchived(ids, archived) {
      await afterMembershipWrite(await setDrawingsArchived(adapter, deviceId, ids, archived));
    },
    async setDrawingsPinned(ids, pinned) {
      await afterMembershipWrite(await setDrawingsPinned(adapter, deviceId, ids, pinned));
    },
    async setDrawingColor(id, color) {
      if (!isColorKey(color)) throw new Error(`drawingsStore: unknown colour ${JSON.stringify(color)}`);
      await afterModifiedWrite(id, await setDrawingColor(adapter, deviceId, id, color));
    },
    async renameDrawing(id, title) {
      await afterModifiedWrite(id, await renameDrawing(adapter, deviceId, id, title));
    },
  };
}

function sameCounts(a: DrawingsStoreState['segmentCounts'], b: NonNullable<DrawingsStoreState['segmentCounts']>): boolean {
  return a !== null && a.drawings === b.drawings && a.archive === b.archive && a.trash === b.trash;
}
