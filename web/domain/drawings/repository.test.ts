import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { onEntitiesChanged, type EntitiesChangedPayload } from '../db/changeEvents';
import { runInTransaction } from '../db/transaction';
import { defaultDrawingTitle } from './records';
import {
  insertAnnotation,
  insertBlankDrawing,
  insertCaptureDrawing,
  listLiveAnnotations,
  listLiveDrawingIds,
  readDrawing,
  readSavedDrawing,
  restoreAnnotation,
  tombstoneAnnotation,
  updateAnnotation,
  updateDrawingBackdrop,
  upsertDrawingTitleFts,
} from './repository';
import { restoreDrawings, softDeleteDrawings } from './trashCascade';
import { DEVICE, addAnnotation, annotationFts, createBlank, createCapture, newId, titleFts } from './testSupport';

const host = setUpSqlHost();
let main: HostAdapter;

beforeAll(() => {
  main = host.adapter('main');
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function annotationRow(id: string) {
  const rows = await main.select('SELECT is_deleted, deleted_at, local_seq, text, updated_at FROM drawing_annotations WHERE id = ?', [id]);
  return rows[0];
}

describe('drawing rows', () => {
  it('writes a capture drawing and reads back the same record, with its title indexed', async () => {
    const id = newId();
    const created = await createCapture(main, id);
    expect(created).toMatchObject({
      id,
      hasBackdrop: true,
      background: 'default',
      origin: 'capture',
      color: 'default',
      width: 800,
      height: 600,
      scaleJson: null,
      noteId: null,
      isPinned: false,
      isArchived: false,
      isDeleted: false,
      deletedAt: null,
      deviceId: DEVICE,
      position: 0,
      isConflictCopy: false,
      conflictOfDrawingId: null,
    });
    expect(created.title).toMatch(/^\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}$/);
    expect(await readDrawing(main, id)).toEqual(created);
    expect(await titleFts(main, id)).toEqual([created.title]);
  });

  it('writes a blank drawing with the given background and origin and no backdrop', async () => {
    const created = await createBlank(main);
    expect(created).toMatchObject({ hasBackdrop: false, background: 'grid', origin: 'blank' });
    expect(await readDrawing(main, created.id)).toEqual(created);
  });

  it('reads any stored origin other than "capture" as blank, and answers null for a missing id', async () => {
    const created = await createCapture(main);
    await main.execute("UPDATE entities SET d_origin = 'legacy' WHERE id = ?", [created.id]);
    expect((await readDrawing(main, created.id))?.origin).toBe('blank');
    expect(await readDrawing(main, newId())).toBeNull();
  });

  it('formats the default title as local date and time, zero-padded', () => {
    expect(defaultDrawingTitle(new Date(2026, 2, 7, 9, 5, 1).getTime())).toBe('2026-03-07_09-05-01');
    expect(defaultDrawingTitle(new Date(2026, 10, 23, 23, 59, 59, 999).getTime())).toBe('2026-11-23_23-59-59');
  });

  it('gives two drawings created within one second the same default title', async () => {
    const base = new Date(2026, 2, 7, 9, 5, 1, 100).getTime();
    const now = vi.spyOn(Date, 'now');
    now.mockReturnValue(base);
    const a = await createCapture(main);
    now.mockReturnValue(base + 800);
    const b = await createBlank(main);
    expect(a.title).toBe('2026-03-07_09-05-01');
    expect(b.title).toBe(a.title);
  });

  it.each([
    ['a zero width', { id: newId(), width: 0, height: 10 }, /width/],
    ['a fractional height', { id: newId(), width: 10, height: 1.5 }, /height/],
    ['a NaN width', { id: newId(), width: Number.NaN, height: 10 }, /width/],
    ['an empty id', { id: '', width: 10, height: 10 }, /id/],
  ])('refuses a drawing with %s and writes nothing', async (_name, input, message) => {
    await expect(runInTransaction(main, (tx) => insertCaptureDrawing(tx, DEVICE, input))).rejects.toThrow(message);
    await expect(runInTransaction(main, (tx) => insertCaptureDrawing(tx, DEVICE, input))).rejects.toThrow(/^domain\/drawings: /);
    expect(await readDrawing(main, input.id)).toBeNull();
  });

  it('refuses a blank drawing with an unknown origin', async () => {
    const id = newId();
    await expect(
      runInTransaction(main, (tx) =>
        insertBlankDrawing(tx, DEVICE, { id, width: 5, height: 5, background: 'plain', origin: 'sketch' as 'blank' }),
      ),
    ).rejects.toThrow('domain/drawings: drawing ' + id + ' has an unknown origin "sketch"');
    expect(await readDrawing(main, id)).toBeNull();
  });

  it('fails on an id that exists and rolls the whole transaction back', async () => {
    const first = await createCapture(main);
    const other = newId();
    await expect(
      runInTransaction(main, async (tx) => {
        await insertCaptureDrawing(tx, DEVICE, { id: other, width: 10, height: 10 });
        await insertCaptureDrawing(tx, DEVICE, { id: first.id, width: 10, height: 10 });
      }),
    ).rejects.toThrow();
    expect(await readDrawing(main, other)).toBeNull();
    expect(await titleFts(main, first.id)).toEqual([first.title]);
  });

  it('refuses to index the title of a drawing that has no row', async () => {
    const id = newId();
    await expect(runInTransaction(main, (tx) => upsertDrawingTitleFts(tx, id, 'x'))).rejects.toThrow(
      `domain/drawings: drawing ${id} not found in entities while upserting entities_drawing_fts`,
    );
  });

  it('updates the backdrop flag and background of a live drawing only', async () => {
    const drawing = await createCapture(main);
    const { result } = await runInTransaction(main, (tx) =>
      updateDrawingBackdrop(tx, DEVICE, drawing.id, { hasBackdrop: false, background: 'dots' }),
    );
    expect(result).toEqual({ updatedAt: expect.any(Number), deviceId: DEVICE, localSeq: expect.any(Number) });
    const read = await readDrawing(main, drawing.id);
    expect(read).toMatchObject({ hasBackdrop: false, background: 'dots', localSeq: result?.localSeq });

    // Neither field: refused by the writer, nothing changes.
    await expect(runInTransaction(main, (tx) => updateDrawingBackdrop(tx, DEVICE, drawing.id, {}))).rejects.toThrow(/empty SET/);
    expect(await readDrawing(main, drawing.id)).toEqual(read);

    await softDeleteDrawings(main, DEVICE, [drawing.id]);
    const trashed = await runInTransaction(main, (tx) => updateDrawingBackdrop(tx, DEVICE, drawing.id, { hasBackdrop: true }));
    expect(trashed.result).toBeNull();
    expect((await readDrawing(main, drawing.id))?.hasBackdrop).toBe(false);
  });

  it('lists the ids of every drawing not in the trash, archived ones included, in insertion order', async () => {
    const before = await listLiveDrawingIds(main);
    const a = await createCapture(main);
    const b = await createBlank(main);
    const c = await createCapture(main);
    await main.execute('UPDATE entities SET is_archived = 1 WHERE id = ?', [b.id]);
    await softDeleteDrawings(main, DEVICE, [c.id]);
    const after = await listLiveDrawingIds(main);
    expect(after.slice(before.length)).toEqual([a.id, b.id]);
  });
});

describe('annotations and their text index', () => {
  it('stores geometry and style as JSON, indexes only non-blank texts, and lists by z then insertion', async () => {
    const drawing = await createCapture(main);
    const id = newId('a');
    const top = await addAnnotation(main, drawing.id, {
      id,
      type: 'arrow',
      geometry: { points: [1, 2, 3] },
      style: { stroke: 'red' },
      z: 5,
      text: 'sky map',
    });
    const blank = await addAnnotation(main, drawing.id, { text: '   ', z: 1 });
    const none = await addAnnotation(main, drawing.id, { z: 1 });
    expect(top).toMatchObject({
      id,
      drawingId: drawing.id,
      type: 'arrow',
      geometry: { points: [1, 2, 3] },
      style: { stroke: 'red' },
      text: 'sky map',
      z: 5,
      isDeleted: false,
    });
    expect(none.style).toEqual({});
    expect(none.text).toBeNull();

    const listed = await listLiveAnnotations(main, drawing.id);
    expect(listed.map((a) => a.id)).toEqual([blank.id, none.id, top.id]);
    expect(listed[2]).toEqual(top);
    expect(await annotationFts(main, drawing.id)).toEqual({ [id]: 'sky map' });
  });

  it.each([
    ['no type', { type: '' }, /needs a type/],
    ['a fractional z', { z: 0.5 }, /whole-number z/],
    ['a geometry that is not JSON', { geometry: undefined }, /no geometry/],
    ['a text that is not text', { text: 42 as unknown as string }, /not text/],
  ])('refuses an annotation with %s and writes nothing', async (_name, input, message) => {
    const drawing = await createCapture(main);
    await expect(
      runInTransaction(main, (tx) => insertAnnotation(tx, DEVICE, drawing.id, { type: 'text', geometry: {}, z: 0, ...input })),
    ).rejects.toThrow(message);
    expect(await listLiveAnnotations(main, drawing.id)).toEqual([]);
  });

  it('refuses an annotation for a drawing that does not exist', async () => {
    await expect(addAnnotation(main, newId(), { text: 'x' })).rejects.toThrow();
  });

  it('keeps the index in step with each kind of update', async () => {
    const drawing = await createCapture(main);
    const a = await addAnnotation(main, drawing.id, { text: 'first words' });
    const update = (patch: Parameters<typeof updateAnnotation>[3]) =>
      runInTransaction(main, (tx) => updateAnnotation(tx, DEVICE, a.id, patch)).then((o) => o.result);

    // Geometry only: the index row stays as it was.
    const ftsRowid = async () =>
      (await main.select('SELECT rowid FROM drawing_annotations_fts WHERE annotation_id = ?', [a.id]))[0]?.['rowid'];
    const rowidBefore = await ftsRowid();
    const moved = await update({ geometry: { x: 9 }, z: 3 });
    expect(moved?.localSeq).toBeGreaterThan(a.localSeq);
    expect(await ftsRowid()).toBe(rowidBefore);
    expect(await annotationFts(main, drawing.id)).toEqual({ [a.id]: 'first words' });
    expect((await listLiveAnnotations(main, drawing.id))[0]).toMatchObject({ geometry: { x: 9 }, z: 3, text: 'first words' });

    await update({ text: 'second' });
    expect(await annotationFts(main, drawing.id)).toEqual({ [a.id]: 'second' });

    await update({ text: '  \n ' });
    expect(await annotationFts(main, drawing.id)).toEqual({});

    await update({ text: 'back' });
    await update({ text: null });
    expect(await annotationFts(main, drawing.id)).toEqual({});
    expect((await annotationRow(a.id))?.['text']).toBeNull();
  });

  it('answers null and writes nothing for an empty patch or an annotation that is not live', async () => {
    const drawing = await createCapture(main);
    const a = await addAnnotation(main, drawing.id, { text: 'keep' });
    const before = await annotationRow(a.id);
    expect((await runInTransaction(main, (tx) => updateAnnotation(tx, DEVICE, a.id, {}))).result).toBeNull();
    expect(await annotationRow(a.id)).toEqual(before);

    await runInTransaction(main, (tx) => tombstoneAnnotation(tx, DEVICE, a.id));
    expect((await runInTransaction(main, (tx) => updateAnnotation(tx, DEVICE, a.id, { text: 'x' }))).result).toBeNull();
    expect((await runInTransaction(main, (tx) => updateAnnotation(tx, DEVICE, newId(), { z: 1 }))).result).toBeNull();
  });

  it('tombstones an annotation with its index row, once', async () => {
    const drawing = await createCapture(main);
    const a = await addAnnotation(main, drawing.id, { text: 'gone soon' });
    const first = await runInTransaction(main, (tx) => tombstoneAnnotation(tx, DEVICE, a.id));
    expect(first.result).toMatchObject({ deviceId: DEVICE });
    expect(await annotationRow(a.id)).toMatchObject({ is_deleted: 1, deleted_at: first.result?.updatedAt });
    expect(await annotationFts(main, drawing.id)).toEqual({});
    expect((await runInTransaction(main, (tx) => tombstoneAnnotation(tx, DEVICE, a.id))).result).toBeNull();
    expect(await listLiveAnnotations(main, drawing.id)).toEqual([]);
  });

  it('restores a tombstoned annotation with new content, its creation time and a fresh index row', async () => {
    const drawing = await createCapture(main);
    const a = await addAnnotation(main, drawing.id, { text: 'old' });
    const content = { type: 'note', geometry: { w: 4 }, style: { size: 2 }, text: 'revived', z: 7 };
    expect((await runInTransaction(main, (tx) => restoreAnnotation(tx, DEVICE, a.id, content))).result).toBeNull();

    await runInTransaction(main, (tx) => tombstoneAnnotation(tx, DEVICE, a.id));
    const { result } = await runInTransaction(main, (tx) => restoreAnnotation(tx, DEVICE, a.id, content));
    expect(result).toMatchObject({ id: a.id, drawingId: drawing.id, ...content, createdAt: a.createdAt, isDeleted: false });
    expect(await listLiveAnnotations(main, drawing.id)).toEqual([result]);
    expect(await annotationFts(main, drawing.id)).toEqual({ [a.id]: 'revived' });
  });

  it('reports a malformed stored geometry as a clear error', async () => {
    const drawing = await createCapture(main);
    const a = await addAnnotation(main, drawing.id);
    await main.execute("UPDATE drawing_annotations SET geometry = '{broken' WHERE id = ?", [a.id]);
    await expect(listLiveAnnotations(main, drawing.id)).rejects.toThrow(`domain/drawings: annotation ${a.id} has malformed geometry JSON`);
  });
});

describe('trash and restore of drawings', () => {
  it('takes a drawing to the trash with its live annotations and brings back exactly those', async () => {
    const drawing = await createCapture(main);
    const removedEarlier = await addAnnotation(main, drawing.id, { text: 'removed earlier', z: 0 });
    const b = await addAnnotation(main, drawing.id, { text: 'bravo', z: 1 });
    const c = await addAnnotation(main, drawing.id, { z: 2 });
    await runInTransaction(main, (tx) => tombstoneAnnotation(tx, DEVICE, removedEarlier.id));

    expect(await softDeleteDrawings(main, DEVICE, [drawing.id, drawing.id])).toEqual([drawing.id]);
    const trashed = await readDrawing(main, drawing.id);
    expect(trashed).toMatchObject({ isDeleted: true, deletedAt: expect.any(Number) });
    for (const id of [b.id, c.id]) {
      const row = await annotationRow(id);
      expect(row).toMatchObject({ is_deleted: 1 });
      expect(Number(row?.['local_seq'])).toBeGreaterThan(trashed?.localSeq ?? Infinity);
    }
    expect(Number((await annotationRow(removedEarlier.id))?.['local_seq'])).toBeLessThan(trashed?.localSeq ?? 0);
    expect(await annotationFts(main, drawing.id)).toEqual({});
    expect(await listLiveAnnotations(main, drawing.id)).toEqual([]);

    // The trash view shows the annotations the drawing had when it went.
    const saved = await readSavedDrawing(main, drawing.id);
    expect(saved?.annotations.map((a) => a.id)).toEqual([b.id, c.id]);

    // Already in the trash: skipped.
    expect(await softDeleteDrawings(main, DEVICE, [drawing.id])).toEqual([]);

    expect(await restoreDrawings(main, DEVICE, [drawing.id])).toEqual([drawing.id]);
    expect(await readDrawing(main, drawing.id)).toMatchObject({ isDeleted: false, deletedAt: null });
    expect((await listLiveAnnotations(main, drawing.id)).map((a) => a.id)).toEqual([b.id, c.id]);
    expect(await annotationRow(b.id)).toMatchObject({ is_deleted: 0, deleted_at: null });
    expect(await annotationRow(removedEarlier.id)).toMatchObject({ is_deleted: 1 });
    expect(await annotationFts(main, drawing.id)).toEqual({ [b.id]: 'bravo' });
    expect((await readSavedDrawing(main, drawing.id))?.annotations.map((a) => a.id)).toEqual([b.id, c.id]);

    // Live already: skipped.
    expect(await restoreDrawings(main, DEVICE, [drawing.id])).toEqual([]);
  });

  it('survives a second round trip through the trash', async () => {
    const drawing = await createBlank(main);
    const a = await addAnnotation(main, drawing.id, { text: 'alpha' });
    await softDeleteDrawings(main, DEVICE, [drawing.id]);
    await restoreDrawings(main, DEVICE, [drawing.id]);
    await softDeleteDrawings(main, DEVICE, [drawing.id]);
    expect((await readSavedDrawing(main, drawing.id))?.annotations.map((x) => x.id)).toEqual([a.id]);
    await restoreDrawings(main, DEVICE, [drawing.id]);
    expect((await listLiveAnnotations(main, drawing.id)).map((x) => x.id)).toEqual([a.id]);
    expect(await annotationFts(main, drawing.id)).toEqual({ [a.id]: 'alpha' });
  });

  it('ignores unknown ids, non-drawings and empty lists', async () => {
    const drawing = await createCapture(main);
    const noteId = newId('n');
    await main.execute(
      "INSERT INTO entities (id, kind, title, body, created_at, updated_at, device_id, local_seq) VALUES (?, 'note', 't', 'b', 1, 1, 'x', 1)",
      [noteId],
    );
    expect(await softDeleteDrawings(main, DEVICE, [newId(), noteId, drawing.id])).toEqual([drawing.id]);
    expect((await main.select('SELECT is_deleted FROM entities WHERE id = ?', [noteId]))[0]?.['is_deleted']).toBe(0);
    expect(await softDeleteDrawings(main, DEVICE, [])).toEqual([]);
    expect(await restoreDrawings(main, DEVICE, [])).toEqual([]);
    expect(await readSavedDrawing(main, newId())).toBeNull();
  });
});

describe('"entities-changed"', () => {
  function listen(adapter: HostAdapter) {
    const received: EntitiesChangedPayload[] = [];
    const stop = onEntitiesChanged(adapter, (payload) => received.push(payload));
    return { received, stop };
  }

  it('carries one change per drawing, the strongest, and reaches only the other windows', async () => {
    const other = host.adapter(`drawing-${newId()}`);
    const atMain = listen(main);
    const atOther = listen(other);
    try {
      const id = newId();
      // Created (membership) and annotated (modified) in one transaction: one membership change.
      await runInTransaction(main, async (tx) => {
        await insertCaptureDrawing(tx, DEVICE, { id, width: 10, height: 10 });
        await insertAnnotation(tx, DEVICE, id, { type: 'text', geometry: {}, z: 0, text: 'hi' });
      });
      const a = await addAnnotation(main, id, { text: 'more' });
      await runInTransaction(main, (tx) => updateAnnotation(tx, DEVICE, a.id, { z: 4 }));
      // Trash with its annotations: still one membership change.
      await softDeleteDrawings(main, DEVICE, [id]);

      expect(atMain.received).toEqual([]);
      expect(atOther.received).toEqual([
        { sourceWindowLabel: 'main', changes: [{ kind: 'drawing', id, change: 'membership' }] },
        { sourceWindowLabel: 'main', changes: [{ kind: 'drawing', id, change: 'modified' }] },
        { sourceWindowLabel: 'main', changes: [{ kind: 'drawing', id, change: 'modified' }] },
        { sourceWindowLabel: 'main', changes: [{ kind: 'drawing', id, change: 'membership' }] },
      ]);
    } finally {
      atMain.stop();
      atOther.stop();
    }
  });

  it('lists each drawing of a batch once and sends nothing when nothing changed', async () => {
    const other = host.adapter(`drawing-${newId()}`);
    const atOther = listen(other);
    try {
      const x = await createCapture(main);
      const y = await createBlank(main);
      await addAnnotation(main, y.id, { text: 'why' });
      atOther.received.length = 0;
      await softDeleteDrawings(main, DEVICE, [x.id, y.id, newId()]);
      expect(atOther.received).toEqual([
        {
          sourceWindowLabel: 'main',
          changes: [
            { kind: 'drawing', id: x.id, change: 'membership' },
            { kind: 'drawing', id: y.id, change: 'membership' },
          ],
        },
      ]);
      atOther.received.length = 0;
      await softDeleteDrawings(main, DEVICE, [x.id]);
      await runInTransaction(main, (tx) => updateAnnotation(tx, DEVICE, newId(), { z: 1 }));
      expect(atOther.received).toEqual([]);
    } finally {
      atOther.stop();
    }
  });
});
