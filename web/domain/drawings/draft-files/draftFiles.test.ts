import { existsSync, readFileSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { annotation, rect } from '../drafts/testDrafts';
import { addAnnotation, createCapture, newId } from '../testSupport';
import { deleteDrawingDraftFile, lastAnnotationSaveAt, readDrawingDraftFile, serializeDrawingDraft, writeDrawingDraftFile } from './index';

const host = setUpSqlHost();
let main: HostAdapter;
let drawingsDir: string;
let draftsDir: string;

beforeAll(() => {
  main = host.adapter('main');
  drawingsDir = path.join(host.dataDir, 'drawings');
  draftsDir = path.join(drawingsDir, 'drafts');
});

afterEach(() => {
  vi.restoreAllMocks();
});

const textFor = (id: string, savedAt: number) =>
  serializeDrawingDraft({ id, annotations: [annotation('a', rect(1, 2, 3, 4), { drawingId: id })], hasBackdrop: true }, savedAt, 'c1:0');

describe('draft files on disk', () => {
  it('creates the folder, writes through the temporary twin and reads the draft back', async () => {
    const id = newId();
    const write = vi.spyOn(main, 'writeFile');
    const rename = vi.spyOn(main, 'renameFile');
    await writeDrawingDraftFile(main, drawingsDir, id, textFor(id, 7));
    expect(rename).toHaveBeenCalledWith(path.join(draftsDir, `${id}.json.tmp`), path.join(draftsDir, `${id}.json`));
    expect(existsSync(path.join(draftsDir, `${id}.json.tmp`))).toBe(false);
    const read = await readDrawingDraftFile(main, drawingsDir, id);
    expect(read).toMatchObject({ hasBackdrop: true, savedAt: 7, base: { rule: 'content', fingerprint: 'c1:0' } });
    expect(read?.annotations.map((a) => a.id)).toEqual(['a']);
    // The temporary file is complete (the file service flushes it) before it replaces the draft.
    expect(write.mock.calls[0]?.[0]).toBe(path.join(draftsDir, `${id}.json.tmp`));
    expect(write.mock.invocationCallOrder[0]).toBeLessThan(rename.mock.invocationCallOrder[0]!);
  });

  it('keeps the previous draft when the rename fails, and removes the temporary file', async () => {
    const id = newId();
    await writeDrawingDraftFile(main, drawingsDir, id, textFor(id, 1));
    vi.spyOn(main, 'renameFile').mockRejectedValueOnce(new Error('rename: disk full'));
    await expect(writeDrawingDraftFile(main, drawingsDir, id, textFor(id, 2))).rejects.toThrow('rename: disk full');
    expect(existsSync(path.join(draftsDir, `${id}.json.tmp`))).toBe(false);
    expect((await readDrawingDraftFile(main, drawingsDir, id))?.savedAt).toBe(1);
  });

  it('raises a failed write at once and never renames', async () => {
    const id = newId();
    vi.spyOn(main, 'writeFile').mockRejectedValueOnce(new Error('write: no space'));
    const rename = vi.spyOn(main, 'renameFile');
    await expect(writeDrawingDraftFile(main, drawingsDir, id, textFor(id, 1))).rejects.toThrow('write: no space');
    expect(rename).not.toHaveBeenCalled();
  });

  it('answers null for a missing, foreign, malformed or unreadable file', async () => {
    const id = newId();
    expect(await readDrawingDraftFile(main, drawingsDir, id)).toBeNull();
    await fs.mkdir(draftsDir, { recursive: true });
    await fs.writeFile(path.join(draftsDir, `${id}.json`), textFor('someone-else', 1));
    expect(await readDrawingDraftFile(main, drawingsDir, id)).toBeNull();
    await fs.writeFile(path.join(draftsDir, `${id}.json`), '{"version":2');
    expect(await readDrawingDraftFile(main, drawingsDir, id)).toBeNull();
    await fs.writeFile(path.join(draftsDir, `${id}.json`), textFor(id, 3));
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(main, 'readFile').mockRejectedValueOnce(new Error('read: I/O error'));
    expect(await readDrawingDraftFile(main, drawingsDir, id)).toBeNull();
    expect(error.mock.calls[0]?.[0]).toBe(`domain/drawingDraftFile: не смогли прочитать черновик ${path.join(draftsDir, `${id}.json`)}`);
  });

  it('deletes the draft and leaves its temporary twin; nothing without a drawings folder', async () => {
    const id = newId();
    await writeDrawingDraftFile(main, drawingsDir, id, textFor(id, 1));
    await fs.writeFile(path.join(draftsDir, `${id}.json.tmp`), 'partial');
    await deleteDrawingDraftFile(main, null, id);
    expect(existsSync(path.join(draftsDir, `${id}.json`))).toBe(true);
    await deleteDrawingDraftFile(main, drawingsDir, id);
    expect(existsSync(path.join(draftsDir, `${id}.json`))).toBe(false);
    expect(readFileSync(path.join(draftsDir, `${id}.json.tmp`), 'utf8')).toBe('partial');
  });

  it.each(['../notes', 'a/b', 'x'.repeat(65), 'id with space', 'd.json'])('treats the id %j as a missing drawing', async (id) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const touched = [vi.spyOn(main, 'writeFile'), vi.spyOn(main, 'readFile'), vi.spyOn(main, 'deleteFile'), vi.spyOn(main, 'fileExists')];
    await expect(writeDrawingDraftFile(main, drawingsDir, id, textFor(id, 1))).rejects.toThrow('is not a plain file name');
    expect(await readDrawingDraftFile(main, drawingsDir, id)).toBeNull();
    await deleteDrawingDraftFile(main, drawingsDir, id);
    for (const spy of touched) expect(spy).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledTimes(3);
  });
});

describe('the time of the last annotation save', () => {
  it('is the newest updated_at of the annotation rows, tombstones included, or null', async () => {
    const drawing = await createCapture(main);
    expect(await lastAnnotationSaveAt(main, drawing.id)).toBeNull();
    const first = await addAnnotation(main, drawing.id);
    await main.execute('UPDATE drawing_annotations SET updated_at = ?, is_deleted = 1, deleted_at = updated_at WHERE id = ?', [
      first.updatedAt + 500,
      first.id,
    ]);
    await addAnnotation(main, drawing.id);
    expect(await lastAnnotationSaveAt(main, drawing.id)).toBe(first.updatedAt + 500);
  });
});
