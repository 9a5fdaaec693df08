import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { runInTransaction } from '../../db/transaction';
import { tombstoneAnnotation, updateDrawingBackdrop } from '../repository';
import { addAnnotation, createBlank, createCapture, DEVICE } from '../testSupport';
import { napiCanvasServices, NapiSurface } from '../render/testing/napiCanvasServices';
import { degradedThumbnailFor } from './degradedCache';
import { readThumbnailFile, renderDrawingThumbnail } from './renderDrawingThumbnail';
import { cleanupThumbnailsAtStartup } from './startupCleanup';
import { readThumbnailVersions } from './versions';

const host = setUpSqlHost();
let main: HostAdapter;
let drawingsDir: string;
let thumbs: string;

beforeAll(async () => {
  main = host.adapter('main');
  drawingsDir = path.join(host.dataDir, 'drawings');
  thumbs = path.join(drawingsDir, 'thumbs-v3');
  await fs.mkdir(thumbs, { recursive: true });
});

afterEach(() => {
  vi.restoreAllMocks();
});

const services = { services: napiCanvasServices };

async function thumbFiles(id: string): Promise<string[]> {
  return (await fs.readdir(thumbs)).filter((name) => name.startsWith(`${id}.`)).sort();
}

async function touch(folder: string, ...names: string[]): Promise<void> {
  await fs.mkdir(folder, { recursive: true });
  for (const name of names) await fs.writeFile(path.join(folder, name), 'x');
}

async function writeBackdrop(id: string, width: number, height: number): Promise<void> {
  const surface = new NapiSurface(width, height);
  surface.fillBackground('#336699');
  await fs.writeFile(path.join(drawingsDir, `${id}.png`), await surface.toPng());
}

describe('readThumbnailVersions', () => {
  it('takes the larger of the row and its annotations, tombstones included', async () => {
    const bare = await createBlank(main);
    const drawn = await createBlank(main);
    const note = await addAnnotation(main, drawn.id);
    await runInTransaction(main, (tx) => tombstoneAnnotation(tx, DEVICE, note.id));
    const [{ local_seq: seq }] = (await main.select('SELECT local_seq FROM drawing_annotations WHERE id = ?', [note.id])) as [
      { local_seq: number },
    ];
    const versions = await readThumbnailVersions(main, [bare.id, drawn.id, 'd-none']);
    expect(versions).toEqual(
      new Map([
        [bare.id, bare.localSeq],
        [drawn.id, seq],
      ]),
    );
    expect(await readThumbnailVersions(main, [])).toEqual(new Map());
    expect((await readThumbnailVersions(main)).get(drawn.id)).toBe(seq);
  });
});

describe('renderDrawingThumbnail', () => {
  it('writes the current variant and deletes only what it supersedes', async () => {
    const drawing = await createBlank(main);
    const v = (await readThumbnailVersions(main, [drawing.id])).get(drawing.id)!;
    const id = drawing.id;
    await touch(
      thumbs,
      `${id}.${v - 1}.light.jpg`,
      `${id}.${v - 1}.dark.jpg`,
      `${id}.${v}.dark.jpg`,
      `${id}.${v + 1}.light.jpg`,
      `${id}.${v - 1}.jpg`,
      `${id}.3.png`,
    );
    await touch(thumbs, `other-${id}.1.light.jpg`);

    const result = await renderDrawingThumbnail(main, id, { ...services, mode: 'light' });

    expect(result).toEqual({ kind: 'written', version: v, variant: 'light' });
    expect(await thumbFiles(id)).toEqual([`${id}.${v + 1}.light.jpg`, `${id}.${v}.dark.jpg`, `${id}.${v}.light.jpg`].sort());
    expect(await thumbFiles(`other-${id}`)).toHaveLength(1);
    const bytes = await readThumbnailFile(main, id, v, 'light');
    expect(bytes?.subarray(0, 2)).toEqual(new Uint8Array([0xff, 0xd8]));
  });

  it('keeps a render without its backdrop in memory only, until a good render', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const drawing = await createCapture(main);
    const v = (await readThumbnailVersions(main, [drawing.id])).get(drawing.id)!;

    const degraded = await renderDrawingThumbnail(main, drawing.id, { ...services, mode: 'dark' });
    expect(degraded?.kind).toBe('degraded');
    expect(await thumbFiles(drawing.id)).toEqual([]);
    expect(degradedThumbnailFor(drawing.id, v, 'dark')).not.toBeNull();
    expect(degradedThumbnailFor(drawing.id, v, 'light')).toBeNull();
    expect(degradedThumbnailFor(drawing.id, v + 1, 'dark')).toBeNull();

    await writeBackdrop(drawing.id, 800, 600);
    expect(await renderDrawingThumbnail(main, drawing.id, { ...services, mode: 'dark' })).toEqual({
      kind: 'written',
      version: v,
      variant: 'any',
    });
    expect(await thumbFiles(drawing.id)).toEqual([`${drawing.id}.${v}.any.jpg`]);
    expect(degradedThumbnailFor(drawing.id, v, 'dark')).toBeNull();
  });

  it('answers null for a missing drawing, an id that is no file name, or a failing render', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await renderDrawingThumbnail(main, 'd-missing', services)).toBeNull();
    expect(await renderDrawingThumbnail(main, '../notes', services)).toBeNull();
    const drawing = await createBlank(main);
    const broken = {
      ...napiCanvasServices,
      createSurface: () => {
        throw new Error('no canvas');
      },
    };
    expect(await renderDrawingThumbnail(main, drawing.id, { services: broken, mode: 'light' })).toBeNull();
    expect(error).toHaveBeenCalledWith(`[thumbnails] failed to render a thumbnail for ${drawing.id}`, expect.any(Error));
  });
});

describe('cleanupThumbnailsAtStartup', () => {
  it('keeps exactly the current versions and empties the legacy caches of thumbnails', async () => {
    const drawing = await createCapture(main);
    const id = drawing.id;
    await runInTransaction(main, (tx) => updateDrawingBackdrop(tx, DEVICE, id, { background: 'sky' }));
    const v = (await readThumbnailVersions(main, [id])).get(id)!;
    await touch(thumbs, `${id}.${v - 1}.any.jpg`, `${id}.${v}.any.jpg`, `${id}.${v}.jpg`, 'd-gone.4.light.jpg', 'notes.txt', 'odd.png');
    await touch(path.join(drawingsDir, 'thumbs'), `${id}.${v}.jpg`, 'keep.txt');
    await touch(path.join(drawingsDir, 'thumbs-v2'), 'd-gone.2.png');

    await cleanupThumbnailsAtStartup(main);

    const left = (await fs.readdir(thumbs)).filter(
      (name) => name.includes(id) || ['d-gone.4.light.jpg', 'notes.txt', 'odd.png'].includes(name),
    );
    expect(left.sort()).toEqual([`${id}.${v}.any.jpg`, 'notes.txt', 'odd.png'].sort());
    expect(await fs.readdir(path.join(drawingsDir, 'thumbs'))).toEqual(['keep.txt']);
    expect(await fs.readdir(path.join(drawingsDir, 'thumbs-v2'))).toEqual([]);
  });
});
