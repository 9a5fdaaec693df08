// The drawings store on the real host: its lists and their reconciliation, the property flows, the
// purge paths and changes made in another window reaching it.

import { describe, expect, it, vi } from 'vitest';
import { runInTransaction } from '../../domain/db/transaction';
import {
  insertBlankDrawing,
  renameDrawing,
  setDrawingsArchived,
  setDrawingsPinned,
  softDeleteDrawings,
  writeDrawingDraftFile,
  serializeDrawingDraft,
} from '../../domain/drawings';
import { addAnnotation, DEVICE } from '../../domain/drawings/testSupport';
import { purgeEntities } from '../../domain/purge';
import { insertTag, tagLinkChanges, writeEntityTagLinks } from '../../feature/tags';
import type { PlatformAdapter } from '../../platform/adapter/types';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { createDrawingsStore } from './createDrawingsStore';
import type { DrawingsStore, DrawingsStoreState } from './types';

const host = setUpSqlHost({ each: true });

/** A blank drawing created at `createdAt` (local time), titled `title` when given. */
async function drawing(adapter: HostAdapter, title?: string, createdAt?: Date): Promise<string> {
  const id = crypto.randomUUID();
  await runInTransaction(adapter, (tx) =>
    insertBlankDrawing(tx, DEVICE, { id, width: 400, height: 300, background: 'plain', origin: 'blank' }),
  );
  if (createdAt !== undefined) {
    await adapter.execute('UPDATE entities SET created_at = ? WHERE id = ?', [createdAt.getTime(), id]);
  }
  if (title !== undefined) await renameDrawing(adapter, DEVICE, id, title);
  return id;
}

const noDir = async () => null;

function storeOn(adapter: PlatformAdapter, dir: () => Promise<string | null> = noDir): DrawingsStore {
  return createDrawingsStore(adapter, DEVICE, dir);
}

const titles = (state: DrawingsStoreState, list: 'drawings' | 'placeDrawings' = 'drawings') => state[list].map((d) => d.title);

/** The main window's adapter, counting the list queries it runs. */
function countingAdapter(adapter: HostAdapter): { adapter: HostAdapter; listReads: () => number } {
  let reads = 0;
  const select: HostAdapter['select'] = (sql, params, options) => {
    if (sql.includes('FROM entities drawings WHERE')) reads += 1;
    return adapter.select(sql, params, options);
  };
  return { adapter: Object.assign(Object.create(adapter) as HostAdapter, { select }), listReads: () => reads };
}

describe('the main list', () => {
  it('lists the view with counts and thumbnail versions, and keeps every identity when nothing changed', async () => {
    const main = host.adapter('main');
    const a = await drawing(main, 'Alpha');
    const b = await drawing(main, 'Beta');
    await addAnnotation(main, b, { text: 'note' });
    await drawing(main, 'Gamma').then((id) => setDrawingsArchived(main, DEVICE, [id], true));
    const store = storeOn(main);

    await store.setView('drawings');
    const first = store.getState();
    expect(titles(first).sort()).toEqual(['Alpha', 'Beta']);
    expect(first.segmentCounts).toEqual({ drawings: 2, archive: 1, trash: 0 });
    expect(first.thumbVersionById.get(b)).toBeGreaterThan(first.drawingsById.get(b)!.localSeq);
    expect(first.thumbVersionById.get(a)).toBe(first.drawingsById.get(a)!.localSeq);

    await store.refresh();
    const second = store.getState();
    expect(second).toBe(first);

    await renameDrawing(main, DEVICE, a, 'Alpha 2');
    await store.refresh();
    const third = store.getState();
    expect(third.drawings).not.toBe(first.drawings);
    expect(third.drawingsById.get(b)).toBe(first.drawingsById.get(b));
    expect(third.drawingsById.get(a)!.title).toBe('Alpha 2');
  });

  it('puts pinned drawings first in the pinned-section gallery, and sorting by title still keeps them first', async () => {
    const main = host.adapter('main');
    await drawing(main, 'b-plain', new Date(2025, 0, 3));
    const pinned = await drawing(main, 'z-pinned', new Date(2025, 0, 1));
    await drawing(main, 'a-plain', new Date(2025, 0, 2));
    await setDrawingsPinned(main, DEVICE, [pinned], true);
    const store = storeOn(main);

    await store.setSearchQuery('drawings', '', false, { pinnedSection: true });
    expect(titles(store.getState())).toEqual(['z-pinned', 'b-plain', 'a-plain']);

    await store.setSearchQuery('drawings', '', false, { pinnedSection: true, sortBy: 'title', sortDirection: 'asc' });
    expect(titles(store.getState())).toEqual(['z-pinned', 'a-plain', 'b-plain']);
  });

  it('keeps the list of the later of two quick queries when the earlier answer arrives last', async () => {
    const main = host.adapter('main');
    await drawing(main, 'apple');
    await drawing(main, 'pear');
    let releaseSlow: () => void = () => {};
    const slowGate = new Promise<void>((resolve) => (releaseSlow = resolve));
    const select: HostAdapter['select'] = async (sql, params, options) => {
      const rows = await main.select(sql, params, options);
      if (params?.some((p) => typeof p === 'string' && p.includes('apple'))) await slowGate;
      return rows;
    };
    const store = storeOn(Object.assign(Object.create(main) as HostAdapter, { select }));

    const first = store.setSearchQuery('drawings', 'apple', false);
    await store.setSearchQuery('drawings', 'pear', false);
    releaseSlow();
    await first;
    expect(titles(store.getState())).toEqual(['pear']);
  });
});

describe('property changes', () => {
  it('pinning unarchives, archiving unpins, and a trashed drawing is left alone', async () => {
    const main = host.adapter('main');
    const archived = await drawing(main, 'archived');
    const pinned = await drawing(main, 'pinned');
    const trashed = await drawing(main, 'trashed');
    await setDrawingsArchived(main, DEVICE, [archived], true);
    await setDrawingsPinned(main, DEVICE, [pinned], true);
    await softDeleteDrawings(main, DEVICE, [trashed]);
    const store = storeOn(main);
    await store.setView('drawings');
    await Promise.all([archived, pinned, trashed].map((id) => store.loadDrawing(id)));

    await store.setDrawingsPinned([archived], true);
    await store.setDrawingsArchived([pinned], true);
    const flags = (id: string) => {
      const d = store.getState().drawingsById.get(id)!;
      return { pinned: d.isPinned, archived: d.isArchived };
    };
    expect(flags(archived)).toEqual({ pinned: true, archived: false });
    expect(flags(pinned)).toEqual({ pinned: false, archived: true });
    expect(titles(store.getState())).toEqual(['archived']);

    const before = store.getState();
    await store.setDrawingsPinned([trashed], true);
    expect(store.getState()).toBe(before);
  });

  it('renames to the default title for blank text and writes nothing for the stored title', async () => {
    const main = host.adapter('main');
    const id = await drawing(main, 'Sketch', new Date(2025, 2, 3, 9, 5, 7));
    const store = storeOn(main);
    await store.loadDrawing(id);

    await store.renameDrawing(id, '   ');
    expect(store.getState().drawingsById.get(id)!.title).toBe('2025-03-03_09-05-07');

    const sent = main.sentEvents.length;
    const before = store.getState();
    await store.renameDrawing(id, '2025-03-03_09-05-07');
    expect(main.sentEvents.length).toBe(sent);
    expect(store.getState()).toBe(before);
  });

  it('after a write over many drawings re-reads the listed ones in one read, one by one only those shown with their annotations', async () => {
    const main = host.adapter('main');
    const ids = [await drawing(main, 'a'), await drawing(main, 'b'), await drawing(main, 'c')];
    const oneByOne: unknown[] = [];
    const select: HostAdapter['select'] = (sql, params, options) => {
      if (sql.includes("WHERE kind = 'drawing' AND id = ?")) oneByOne.push(params?.[0]);
      return main.select(sql, params, options);
    };
    const store = storeOn(Object.assign(Object.create(main) as HostAdapter, { select }));
    await store.setView('drawings');
    await store.loadDrawing(ids[1]!);
    oneByOne.length = 0;

    await store.setDrawingsPinned(ids, true);
    expect(ids.map((id) => store.getState().drawingsById.get(id)?.isPinned)).toEqual([true, true, true]);
    expect(oneByOne).toEqual([ids[1]]);
  });

  it('moves drawings to the trash and back with their lists reloaded', async () => {
    const main = host.adapter('main');
    const a = await drawing(main, 'a');
    const b = await drawing(main, 'b');
    const store = storeOn(main);
    await store.setView('drawings');
    await store.setPlaceQuery({ view: 'trash' });

    await store.softDeleteDrawings([a, b]);
    expect(titles(store.getState())).toEqual([]);
    expect(titles(store.getState(), 'placeDrawings').sort()).toEqual(['a', 'b']);
    expect(store.getState().drawingsById.get(a)!.isDeleted).toBe(true);
    expect(await store.countTrashedDrawings()).toBe(2);

    await store.restoreDrawings([a]);
    expect(titles(store.getState())).toEqual(['a']);
    expect(titles(store.getState(), 'placeDrawings')).toEqual(['b']);
    expect(await store.listLiveDrawingIds()).toEqual([a]);
  });
});

describe('purging', () => {
  it('forgets what it purged and answers how many; an empty trash answers 0 and changes nothing', async () => {
    const main = host.adapter('main');
    const store = storeOn(main);
    await store.setView('drawings');
    const before = store.getState();
    expect(await store.emptyDrawingsTrash()).toBe(0);
    expect(store.getState()).toBe(before);

    const a = await drawing(main, 'a');
    const b = await drawing(main, 'b');
    await store.setPlaceQuery({ view: 'trash' });
    await store.softDeleteDrawings([a, b]);
    await store.loadDrawing(a);
    await store.permanentlyDeleteDrawings([a]);
    const state = store.getState();
    expect(state.drawingsById.has(a)).toBe(false);
    expect(state.annotationsByDrawingId.has(a)).toBe(false);
    expect(titles(state, 'placeDrawings')).toEqual(['b']);
    expect(await store.emptyDrawingsTrash()).toBe(1);
    expect(store.getState().placeDrawings).toEqual([]);
  });
});

describe('changes from another window', () => {
  it('drops a drawing purged elsewhere from every list and map, even with a read of it in flight', async () => {
    const main = host.adapter('main');
    const other = host.adapter('drawing-x');
    const id = await drawing(main, 'doomed');
    const store = storeOn(main);
    await store.setView('drawings');
    await store.setPlaceQuery({ view: 'trash' });
    await softDeleteDrawings(other, DEVICE, [id]);
    await vi.waitFor(() => expect(store.getState().placeDrawings.map((d) => d.id)).toEqual([id]));

    const inFlight = store.loadDrawing(id);
    await purgeEntities(other, [id], { drawingsDir: () => null });
    await inFlight;
    await vi.waitFor(() => {
      const state = store.getState();
      expect([state.drawings.length, state.placeDrawings.length, state.drawingsById.has(id), state.annotationsByDrawingId.has(id)]).toEqual(
        [0, 0, false, false],
      );
    });
  });

  it('re-reads a held drawing on a modified change without reading a plain main list again', async () => {
    const main = host.adapter('main');
    const other = host.adapter('drawing-y');
    const id = await drawing(main, 'before');
    const counting = countingAdapter(main);
    const store = storeOn(counting.adapter);
    await store.setView('drawings');
    const reads = counting.listReads();

    await renameDrawing(other, DEVICE, id, 'after');
    await vi.waitFor(() => expect(store.getState().drawingsById.get(id)!.title).toBe('after'));
    expect(counting.listReads()).toBe(reads);
  });

  it('reloads a search by tag when another window tags a drawing', async () => {
    const main = host.adapter('main');
    const other = host.adapter('drawing-t');
    const tagged = await drawing(main, 'tagged later');
    await drawing(main, 'never tagged');
    const tag = await insertTag(main, DEVICE, 'harbour');
    const store = storeOn(main);
    await store.setSearchQuery('drawings', '', false, { tagIds: [tag.id] });
    expect(titles(store.getState())).toEqual([]);

    await writeEntityTagLinks(other, DEVICE, tagLinkChanges([tagged], tag.id, true));
    await vi.waitFor(() => expect(titles(store.getState())).toEqual(['tagged later']));
  });

  it('reloads the main list when another window moves a drawing into it', async () => {
    const main = host.adapter('main');
    const other = host.adapter('drawing-z');
    const store = storeOn(main);
    await store.setView('drawings');
    const id = await drawing(other, 'new elsewhere');
    await vi.waitFor(() => expect(store.getState().drawings.map((d) => d.id)).toEqual([id]));
  });
});

describe('the draft of a drawing at open', () => {
  it('answers the draft file, and null without a folder, without a file or for an unreadable one', async () => {
    const main = host.adapter('main');
    const id = await drawing(main, 'drafted');
    const dir = `${host.dataDir}/drawings`;
    const store = storeOn(main, async () => dir);
    expect(await storeOn(main).readDrawingDraftForOpen(id)).toBeNull();
    expect(await store.readDrawingDraftForOpen(id)).toBeNull();

    await writeDrawingDraftFile(main, dir, id, serializeDrawingDraft({ id, annotations: [], hasBackdrop: false }, 1234, 'fp'));
    expect(await store.readDrawingDraftForOpen(id)).toMatchObject({
      draft: { savedAt: 1234, hasBackdrop: false },
      lastContentSaveAt: null,
    });

    await writeDrawingDraftFile(main, dir, id, '{ not json');
    expect(await store.readDrawingDraftForOpen(id)).toBeNull();
  });
});
