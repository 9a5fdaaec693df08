import * as fs from 'node:fs/promises';
import * as os from 'node:os';
import * as path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { runInTransaction } from '../db/transaction';
import {
  deleteExportRecordsInFolder,
  exportFormatOf,
  exportUnderOwnedName,
  ownedExportName,
  putDrawingExportRecord,
  readDrawingExportRecords,
  readForeignExportFolders,
  readRelatedExportFolders,
  releaseForeignExportName,
  releaseForeignExportRecordsInFolder,
  splitExportPath,
  stagedExportPath,
  type ExportWrite,
  type IsSameFolder,
} from './exportFiles';
import { createCapture } from './testSupport';

const host = setUpSqlHost();
let main: HostAdapter;
let scratch: string;

beforeAll(async () => {
  main = host.adapter('main');
  scratch = await fs.mkdtemp(path.join(os.tmpdir(), 'kelpa-export-'));
});

afterAll(async () => {
  await fs.rm(scratch, { recursive: true, force: true });
});

afterEach(() => {
  vi.restoreAllMocks();
});

/** Ten names under a pattern: "<pattern>.png", then "<pattern>_2.png" to "<pattern>_10.png". */
const nameCandidates = (_drawing: { id: string }, pattern: string) =>
  Array.from({ length: 10 }, (_, i) => (i === 0 ? `${pattern}.png` : `${pattern}_${i + 1}.png`));

/** A real export folder on disk and the flow's callbacks for it. */
async function exportFolder(name: string) {
  const dir = path.join(scratch, name);
  await fs.mkdir(dir, { recursive: true });
  const calls: { fileName: string; overwrite: boolean }[] = [];
  const write: ExportWrite = async (fileName, overwrite) => {
    calls.push({ fileName, overwrite });
    const target = path.join(dir, fileName);
    try {
      await fs.writeFile(target, 'png', { flag: overwrite ? 'w' : 'wx' });
    } catch (err) {
      if ((err as NodeJS.ErrnoException).code === 'EEXIST') return null;
      throw err;
    }
    return target;
  };
  const files = async () => (await fs.readdir(dir)).sort();
  return { dir, calls, write, files };
}

/** Folder keys that differ only in case name the same folder. */
const sameFolderAs =
  (current: string): IsSameFolder =>
  (key) =>
    key.toLowerCase() === current.toLowerCase();

async function records(drawingId?: string) {
  const rows = await main.select(
    drawingId === undefined
      ? 'SELECT drawing_id, folder, file_name FROM drawing_export_files ORDER BY rowid'
      : 'SELECT drawing_id, folder, file_name FROM drawing_export_files WHERE drawing_id = ? ORDER BY rowid',
    drawingId === undefined ? [] : [drawingId],
  );
  return rows;
}

async function exportInto(drawing: { id: string }, folder: Awaited<ReturnType<typeof exportFolder>>, key: string, pattern = 'shot') {
  return exportUnderOwnedName(main, drawing, {
    pattern,
    folderKey: key,
    isSameFolder: sameFolderAs(key),
    write: folder.write,
    nameCandidates,
  });
}

describe('exporting under an owned name', () => {
  it('reuses its recorded name with overwrite, and another drawing never takes that name', async () => {
    const folder = await exportFolder('reuse');
    const key = folder.dir;
    const a = await createCapture(main);
    const b = await createCapture(main);

    expect(await exportInto(a, folder, key)).toEqual({ fileName: 'shot.png', writtenTo: path.join(folder.dir, 'shot.png') });
    expect(await exportInto(a, folder, key)).toEqual({ fileName: 'shot.png', writtenTo: path.join(folder.dir, 'shot.png') });
    expect(folder.calls).toEqual([
      { fileName: 'shot.png', overwrite: false },
      { fileName: 'shot.png', overwrite: true },
    ]);

    expect((await exportInto(b, folder, key)).fileName).toBe('shot_2.png');
    expect(await records(a.id)).toEqual([{ drawing_id: a.id, folder: key, file_name: 'shot.png' }]);
    expect(await records(b.id)).toEqual([{ drawing_id: b.id, folder: key, file_name: 'shot_2.png' }]);
    expect(await folder.files()).toEqual(['shot.png', 'shot_2.png']);
  });

  it('takes a new name when the owned one is no longer a candidate of the pattern', async () => {
    const folder = await exportFolder('pattern');
    const a = await createCapture(main);
    await exportInto(a, folder, folder.dir, 'old');
    expect((await exportInto(a, folder, folder.dir, 'new')).fileName).toBe('new.png');
    // One record per drawing and folder: the new name replaces the old.
    expect(await records(a.id)).toEqual([{ drawing_id: a.id, folder: folder.dir, file_name: 'new.png' }]);
  });

  it('keeps one record, under the newer key, when a folder is reached under a second key', async () => {
    const folder = await exportFolder('keys');
    const a = await createCapture(main);
    await exportInto(a, folder, 'D:\\Pics');
    const again = await exportInto(a, folder, 'd:\\pics');
    expect(again.fileName).toBe('shot.png');
    expect(folder.calls.at(-1)).toEqual({ fileName: 'shot.png', overwrite: true });
    expect(await records(a.id)).toEqual([{ drawing_id: a.id, folder: 'd:\\pics', file_name: 'shot.png' }]);
    expect(await ownedExportName(main, a.id, 'D:\\PICS', sameFolderAs('D:\\PICS'))).toBe('shot.png');
  });

  it('fails and writes nothing when all ten candidates are taken by foreign files', async () => {
    const folder = await exportFolder('full');
    for (const name of nameCandidates({ id: '' }, 'shot')) await fs.writeFile(path.join(folder.dir, name), 'foreign');
    const a = await createCapture(main);
    await expect(exportInto(a, folder, folder.dir)).rejects.toThrow(
      `every export name candidate for ${a.id} is taken by a foreign file (10 tried)`,
    );
    expect(await records(a.id)).toEqual([]);
    expect(folder.calls.every((call) => !call.overwrite)).toBe(true);
    expect(await fs.readFile(path.join(folder.dir, 'shot.png'), 'utf8')).toBe('foreign');
  });

  it('fails when an overwrite of the owned name reports the name as taken', async () => {
    const folder = await exportFolder('refused');
    const a = await createCapture(main);
    await exportInto(a, folder, folder.dir);
    await expect(
      exportUnderOwnedName(main, a, {
        pattern: 'shot',
        folderKey: folder.dir,
        isSameFolder: sameFolderAs(folder.dir),
        write: async () => null,
        nameCandidates,
      }),
    ).rejects.toThrow('export write with overwrite reported the name as taken: shot.png');
  });

  it('keeps its own records under a key that cannot be compared, and releases the name there', async () => {
    const folder = await exportFolder('doubtful');
    const a = await createCapture(main);
    const b = await createCapture(main);
    await main.execute(
      "INSERT INTO drawing_export_files (drawing_id, folder, file_name) VALUES (?, 'K1', 'mine.png'), (?, 'K1', 'shot.png')",
      [a.id, b.id],
    );
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const isSameFolder: IsSameFolder = async (key) => {
      if (key === 'K1') throw new Error('unreachable volume');
      return false;
    };
    const outcome = await exportUnderOwnedName(main, a, {
      pattern: 'shot',
      folderKey: 'K2',
      isSameFolder,
      write: folder.write,
      nameCandidates,
    });
    expect(outcome.fileName).toBe('shot.png');
    expect(await records(a.id)).toEqual([
      { drawing_id: a.id, folder: 'K1', file_name: 'mine.png' },
      { drawing_id: a.id, folder: 'K2', file_name: 'shot.png' },
    ]);
    expect(await records(b.id)).toEqual([]);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0]?.[0]).toBe(
      `[drawing-export] ${a.id}: could not compare folder keys ["K1"] — own records there stay, foreign records of shot.png there are released`,
    );
  });

  it('still answers the written file when its record cannot be stored', async () => {
    const folder = await exportFolder('unrecorded');
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    // No drawing row: the record's foreign key fails after the file is written.
    const ghost = { id: 'no-such-drawing' };
    const outcome = await exportInto(ghost, folder, folder.dir);
    expect(outcome.fileName).toBe('shot.png');
    expect(await folder.files()).toEqual(['shot.png']);
    expect(error.mock.calls[0]?.[0]).toBe('[drawing-export] no-such-drawing: wrote shot.png, but failed to update its ownership record');
    expect(await records(ghost.id)).toEqual([]);
  });

  it('sends no change event', async () => {
    const folder = await exportFolder('quiet');
    const a = await createCapture(main);
    const sent = main.sentEvents.length;
    await exportInto(a, folder, folder.dir);
    await exportInto(a, folder, folder.dir.toUpperCase());
    await releaseForeignExportName(main, a.id, 'other.png', () => true);
    expect(main.sentEvents.length).toBe(sent);
  });
});

describe('owned names and releases', () => {
  it('answers the name under this key first, else the newest of a key naming the same folder', async () => {
    const a = await createCapture(main);
    await main.execute(
      "INSERT INTO drawing_export_files (drawing_id, folder, file_name) VALUES (?, '/x/Shots', 'older.png'), (?, '/x/shots/', 'newer.png'), (?, '/y', 'elsewhere.png')",
      [a.id, a.id, a.id],
    );
    const same: IsSameFolder = (key) => key.replace(/\/$/, '').toLowerCase() === '/x/shots';
    expect(await ownedExportName(main, a.id, '/x/Shots', same)).toBe('older.png');
    expect(await ownedExportName(main, a.id, '/X/SHOTS', same)).toBe('newer.png');
    expect(await ownedExportName(main, a.id, '/z', () => false)).toBeNull();
  });

  it('releases other drawings’ claims on a name in the same folder only', async () => {
    const a = await createCapture(main);
    const b = await createCapture(main);
    const c = await createCapture(main);
    await main.execute(
      "INSERT INTO drawing_export_files (drawing_id, folder, file_name) VALUES (?, 'rel-1', 'n.png'), (?, 'REL-1', 'n.png'), (?, 'rel-2', 'n.png')",
      [a.id, b.id, c.id],
    );
    await releaseForeignExportName(main, a.id, 'n.png', sameFolderAs('rel-1'));
    expect(await records(a.id)).toHaveLength(1);
    expect(await records(b.id)).toEqual([]);
    expect(await records(c.id)).toHaveLength(1);
  });
});

describe('the record statements the export flow calls', () => {
  it('reads, replaces and deletes records by folder, drawing and name', async () => {
    const [a, b, c] = [await createCapture(main), await createCapture(main), await createCapture(main)];
    const put = (drawingId: string, folder: string, fileName: string) =>
      runInTransaction(main, (tx) => putDrawingExportRecord(tx, drawingId, folder, fileName));
    await put(a.id, 'st-1', 'a.png');
    await put(a.id, 'st-2', 'shared.png');
    await put(b.id, 'st-3', 'shared.png');
    await put(c.id, 'st-1', 'c.png');

    expect(await readDrawingExportRecords(main, a.id)).toEqual([
      { folder: 'st-2', file_name: 'shared.png' },
      { folder: 'st-1', file_name: 'a.png' },
    ]);
    expect((await readRelatedExportFolders(main, 'st-1', a.id, 'shared.png')).sort()).toEqual(['st-2', 'st-3']);
    expect(await readForeignExportFolders(main, 'shared.png', a.id)).toEqual(['st-3']);

    // A put replaces the drawing's earlier name under that key and another drawing's record of the name.
    await put(a.id, 'st-1', 'c.png');
    expect(await records(a.id)).toEqual([
      { drawing_id: a.id, folder: 'st-2', file_name: 'shared.png' },
      { drawing_id: a.id, folder: 'st-1', file_name: 'c.png' },
    ]);
    expect(await records(c.id)).toEqual([]);

    await runInTransaction(main, async (tx) => {
      // Under st-3 only b's record of the name goes; under st-2 every record of a or of the name.
      await releaseForeignExportRecordsInFolder(tx, 'st-3', 'shared.png', a.id);
      await deleteExportRecordsInFolder(tx, 'st-2', a.id, 'other.png');
    });
    expect(await records(b.id)).toEqual([]);
    expect(await records(a.id)).toEqual([{ drawing_id: a.id, folder: 'st-1', file_name: 'c.png' }]);
  });
});

describe('export paths', () => {
  it.each([
    ['C:\\pic.png', { dir: 'C:\\', fileName: 'pic.png' }],
    ['/pic.png', { dir: '/', fileName: 'pic.png' }],
    ['\\pic.png', { dir: '\\', fileName: 'pic.png' }],
    ['/home/u/Pictures/a b.svg', { dir: '/home/u/Pictures', fileName: 'a b.svg' }],
    ['D:\\shots/mixed\\x.png', { dir: 'D:\\shots/mixed', fileName: 'x.png' }],
    ['pic.png', null],
    ['/home/u/', null],
    ['/home/u/  ', null],
    ['', null],
  ])('splits %j', (input, expected) => {
    expect(splitExportPath(input)).toEqual(expected);
  });

  it.each([
    ['a.svg', 'svg'],
    ['a.SVG', 'svg'],
    ['a.png', 'png'],
    ['svg', 'png'],
    ['a.svg.png', 'png'],
  ])('gives the format of %s', (name, format) => {
    expect(exportFormatOf(name)).toBe(format);
  });

  it('stages an export beside the drawings, refusing an id that is not a file name', () => {
    expect(stagedExportPath('/data/drawings/', { id: 'abc' })).toBe('/data/drawings/abc.export.png');
    expect(stagedExportPath('/data/drawings', { id: 'abc' })).toBe('/data/drawings/abc.export.png');
    expect(stagedExportPath('/', { id: 'abc' })).toBe('/abc.export.png');
    expect(() => stagedExportPath('/data/drawings', { id: '../abc' })).toThrow(/^domain\/drawings: invalid drawing id/);
  });
});
