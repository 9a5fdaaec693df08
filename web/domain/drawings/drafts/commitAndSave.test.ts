import { existsSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { runInTransaction } from '../../db/transaction';
import { toAnnotation, type Annotation } from '../annotations';
import { insertCaptureDrawing, readSavedDrawing } from '../repository';
import { softDeleteDrawings } from '../trashCascade';
import { DEVICE, newId } from '../testSupport';
import {
  addDraftAnnotation,
  commitDrawingDraft,
  editorDraftFromSaved,
  newCaptureDraft,
  removeDraftAnnotation,
  saveDrawingDraft,
  setDraftBackdrop,
  updateDraftAnnotation,
  DrawingNotWritableError,
  type DrawingDraft,
  type SaveCaptureRegion,
} from './index';
import { STYLE, rect } from './testDrafts';

const host = setUpSqlHost();
let main: HostAdapter;
let drawingsDir: string;

beforeAll(async () => {
  main = host.adapter('main');
  drawingsDir = path.join(host.dataDir, 'drawings');
  await fs.mkdir(drawingsDir, { recursive: true });
});

afterEach(() => {
  vi.restoreAllMocks();
});

/** Stands for the host's crop: writes "{id}.png" and answers the region's size (or what `answer` says). */
function cropper(
  answer: (file: string) => { path: string; width: number; height: number } = (file) => ({ path: file, width: 120, height: 80 }),
) {
  const calls: unknown[] = [];
  const save: SaveCaptureRegion = async (args) => {
    calls.push(args);
    const file = path.join(drawingsDir, `${args.drawingId}.png`);
    await fs.writeFile(file, 'png');
    return answer(file);
  };
  return { save, calls };
}

function captureDraft(id = newId()): DrawingDraft {
  let draft = newCaptureDraft({ id, region: { x: 10, y: 20, width: 120, height: 80 }, deviceId: DEVICE });
  draft = addDraftAnnotation(draft, newId('a'), { type: 'rect', geometry: rect(5, 5, 10, 10), style: STYLE, z: 0 });
  draft = addDraftAnnotation(draft, newId('a'), {
    type: 'arrow',
    geometry: { kind: 'arrow', x1: -90, y1: 5, x2: -20, y2: 9 },
    style: STYLE,
    z: 1,
  });
  draft = addDraftAnnotation(draft, newId('a'), {
    type: 'text',
    geometry: { kind: 'text', x: 900, y: 900 },
    style: STYLE,
    text: 'far',
    z: 2,
  });
  return draft;
}

async function saved(
  id: string,
): Promise<{ row: NonNullable<Awaited<ReturnType<typeof readSavedDrawing>>>['drawing']; annotations: Annotation[] }> {
  const read = await readSavedDrawing(main, id);
  if (read === null) throw new Error(`no drawing ${id}`);
  return { row: read.drawing, annotations: read.annotations.map((a) => toAnnotation(a)!) };
}

describe('committing a capture draft', () => {
  it('crops the region, then writes the row at the cropped size with the annotations inside it', async () => {
    const draft = captureDraft();
    const { save, calls } = cropper();
    const row = await commitDrawingDraft(main, DEVICE, save, { draft, srcTempPath: '/frames/f.png' });
    expect(calls).toEqual([{ drawingId: draft.id, srcPath: '/frames/f.png', x: 10, y: 20, width: 120, height: 80 }]);
    expect(row).toMatchObject({ id: draft.id, hasBackdrop: true, background: 'default', origin: 'capture', width: 120, height: 80 });
    const stored = await saved(draft.id);
    expect(stored.annotations.map((a) => a.type)).toEqual(['rect', 'text']);
    expect(stored.annotations[1]?.text).toBe('far');
  });

  it('writes a blank drawing of the rounded region without asking the host', async () => {
    const draft = { ...setDraftBackdrop(captureDraft(), false), region: { x: 0, y: 0, width: 99.5, height: 40.2 }, background: 'mint' };
    const { save, calls } = cropper();
    const row = await commitDrawingDraft(main, DEVICE, save, { draft, srcTempPath: '/frames/f.png' });
    expect(calls).toEqual([]);
    expect(row).toMatchObject({ hasBackdrop: false, background: 'mint', origin: 'capture', width: 100, height: 40 });
  });

  it.each([
    [
      'no size',
      (file: string) => ({ path: file, width: 0, height: 80 }),
      'commitDrawingDraft: save_capture_region returned no usable backdrop file',
    ],
    ['another file', (file: string) => ({ path: `${file}.other.png`, width: 120, height: 80 }), 'not <drawings dir>/'],
  ])('refuses a host answer with %s and deletes the file it named', async (_label, answer, message) => {
    const draft = captureDraft();
    const { save } = cropper((file) => answer(file));
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const deleted = vi.spyOn(main, 'deleteFile');
    await expect(commitDrawingDraft(main, DEVICE, save, { draft, srcTempPath: '/f.png' })).rejects.toThrow(message);
    expect(deleted).toHaveBeenCalledTimes(1);
    expect(await readSavedDrawing(main, draft.id)).toBeNull();
  });

  it('deletes the fresh backdrop when the transaction fails and no row exists', async () => {
    const draft = captureDraft();
    const broken = { ...draft, annotations: [{ ...draft.annotations[0]!, z: 0.5 }] };
    const { save } = cropper();
    await expect(commitDrawingDraft(main, DEVICE, save, { draft: broken, srcTempPath: '/f.png' })).rejects.toThrow('whole-number z');
    expect(existsSync(path.join(drawingsDir, `${draft.id}.png`))).toBe(false);
    expect(await readSavedDrawing(main, draft.id)).toBeNull();
  });

  it('keeps the backdrop when another window wrote a row with the id meanwhile', async () => {
    const draft = captureDraft();
    await runInTransaction(main, (tx) => insertCaptureDrawing(tx, DEVICE, { id: draft.id, width: 5, height: 5 }));
    const { save } = cropper();
    await expect(commitDrawingDraft(main, DEVICE, save, { draft, srcTempPath: '/f.png' })).rejects.toThrow();
    expect(existsSync(path.join(drawingsDir, `${draft.id}.png`))).toBe(true);
  });

  it('keeps the backdrop and says so when the row cannot be checked', async () => {
    const draft = { ...captureDraft(), annotations: [] };
    const { save } = cropper();
    vi.spyOn(main, 'beginTransaction').mockRejectedValueOnce(new Error('database is locked'));
    vi.spyOn(main, 'select').mockRejectedValueOnce(new Error('gone'));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(commitDrawingDraft(main, DEVICE, save, { draft, srcTempPath: '/f.png' })).rejects.toThrow('database is locked');
    expect(existsSync(path.join(drawingsDir, `${draft.id}.png`))).toBe(true);
    expect(String(error.mock.calls[0]?.[0])).toContain(`не смогли проверить строку рисунка ${draft.id}`);
  });

  it('refuses an id that is no plain file name before anything is written', async () => {
    const { save, calls } = cropper();
    await expect(commitDrawingDraft(main, DEVICE, save, { draft: captureDraft('../x'), srcTempPath: '/f.png' })).rejects.toThrow(
      'not a plain file name',
    );
    expect(calls).toEqual([]);
  });
});

describe('saving an editor draft', () => {
  async function committed(): Promise<{ row: Awaited<ReturnType<typeof saved>>['row']; annotations: Annotation[] }> {
    const draft = captureDraft();
    await commitDrawingDraft(main, DEVICE, cropper().save, { draft, srcTempPath: '/f.png' });
    return saved(draft.id);
  }

  it('writes the diff and answers the state that is now stored', async () => {
    const { row, annotations } = await committed();
    let draft = editorDraftFromSaved(row, annotations, DEVICE);
    const [box, text] = annotations;
    draft = updateDraftAnnotation(draft, box!.id, { geometry: rect(6, 6, 10, 10) });
    draft = removeDraftAnnotation(draft, text!.id);
    draft = addDraftAnnotation(draft, newId('a'), {
      type: 'line',
      geometry: { kind: 'line', x1: 1, y1: 1, x2: 9, y2: 9 },
      style: STYLE,
      z: 7,
    });
    draft = setDraftBackdrop(draft, false);
    const result = await saveDrawingDraft(main, DEVICE, { draft, baseline: annotations, baseRow: row });
    expect(result.row).toMatchObject({ hasBackdrop: false, background: 'default' });
    expect(result.row.localSeq).toBeGreaterThan(row.localSeq);
    const stored = await readSavedDrawing(main, row.id);
    expect(stored?.drawing).toEqual(result.row);
    const live = result.annotations.filter((a) => !a.isDeleted);
    expect(stored?.annotations.map((a) => toAnnotation(a))).toEqual(live);
    expect(result.annotations.map((a) => [a.id, a.isDeleted])).toEqual([
      [box!.id, false],
      [text!.id, true],
      [draft.annotations[1]!.id, false],
    ]);
  });

  it('touches nothing for an empty diff', async () => {
    const { row, annotations } = await committed();
    const begin = vi.spyOn(main, 'beginTransaction');
    const result = await saveDrawingDraft(main, DEVICE, {
      draft: editorDraftFromSaved(row, annotations, DEVICE),
      baseline: annotations,
      baseRow: row,
    });
    expect(begin).not.toHaveBeenCalled();
    expect(result).toEqual({ row, annotations });
  });

  it('restores the same row when a removal is saved and then undone', async () => {
    const { row, annotations } = await committed();
    const box = annotations[0]!;
    const removed = removeDraftAnnotation(editorDraftFromSaved(row, annotations, DEVICE), box.id);
    const first = await saveDrawingDraft(main, DEVICE, { draft: removed, baseline: annotations, baseRow: row });
    const undone = addDraftAnnotation(removed, box.id, { type: box.type, geometry: box.geometry, style: box.style, z: box.z });
    const second = await saveDrawingDraft(main, DEVICE, { draft: undone, baseline: first.annotations, baseRow: first.row });
    expect(second.annotations.find((a) => a.id === box.id)?.isDeleted).toBe(false);
    const rows = await main.select('SELECT is_deleted FROM drawing_annotations WHERE id = ?', [box.id]);
    expect(rows).toEqual([{ is_deleted: 0 }]);
  });

  it.each([
    [
      'trashed',
      async (id: string): Promise<void> => void (await softDeleteDrawings(main, DEVICE, [id])),
      'is in the Trash: changes were not saved',
    ],
    [
      'missing',
      async (id: string): Promise<void> => void (await main.execute("DELETE FROM entities WHERE kind = 'drawing' AND id = ?", [id])),
      'no longer exists',
    ],
  ] as const)('refuses a drawing that is %s and writes nothing', async (reason, make, message) => {
    const { row, annotations } = await committed();
    await make(row.id);
    const draft = addDraftAnnotation(editorDraftFromSaved(row, annotations, DEVICE), newId('a'), {
      type: 'rect',
      geometry: rect(1, 1, 4, 4),
      style: STYLE,
      z: 9,
    });
    const failure = saveDrawingDraft(main, DEVICE, { draft, baseline: annotations, baseRow: row });
    await expect(failure).rejects.toThrow(DrawingNotWritableError);
    await expect(failure).rejects.toMatchObject({ name: 'DrawingNotWritableError', reason, drawingId: row.id });
    await expect(failure).rejects.toThrow(message);
    const count = await main.select('SELECT COUNT(*) AS n FROM drawing_annotations WHERE id = ?', [draft.annotations.at(-1)!.id]);
    expect(count).toEqual([{ n: 0 }]);
  });

  it('rolls everything back when one write fails', async () => {
    const { row, annotations } = await committed();
    let draft = updateDraftAnnotation(editorDraftFromSaved(row, annotations, DEVICE), annotations[0]!.id, { geometry: rect(9, 9, 2, 2) });
    draft = addDraftAnnotation(draft, newId('a'), { type: 'rect', geometry: rect(1, 1, 4, 4), style: STYLE, z: 0.25 });
    await expect(saveDrawingDraft(main, DEVICE, { draft, baseline: annotations, baseRow: row })).rejects.toThrow('whole-number z');
    expect((await saved(row.id)).annotations).toEqual(annotations);
  });
});
