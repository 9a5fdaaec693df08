import { existsSync, mkdirSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { runInTransaction } from '../db/transaction';
import { checkCaptureBackdrop, purgeRemovedBackdrop, readBackdropStatuses } from './backdrop';
import { updateDrawingBackdrop } from './repository';
import { DEVICE, createBlank, createCapture, newId } from './testSupport';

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

async function backdropFile(id: string): Promise<string> {
  const file = path.join(drawingsDir, `${id}.png`);
  await fs.writeFile(file, 'png');
  return file;
}

describe('checking a saved capture region', () => {
  it('accepts a sized file named after the drawing, with either separator', async () => {
    const id = newId();
    const file = await backdropFile(id);
    await expect(
      checkCaptureBackdrop(main, { path: file, width: 10, height: 20 }, id, '[capture]', '[capture file]'),
    ).resolves.toBeUndefined();
    await expect(
      checkCaptureBackdrop(main, { path: `C:\\data\\drawings\\${id}.png`, width: 1, height: 1 }, id, 'x', 'y'),
    ).resolves.toBeUndefined();
    expect(existsSync(file)).toBe(true);
  });

  it.each([
    ['no width', { width: 0, height: 20 }],
    ['a negative height', { width: 10, height: -1 }],
    ['no size at all', { width: Number.NaN, height: Number.NaN }],
  ])('deletes the file and throws for %s', async (_name, size) => {
    const id = newId();
    const file = await backdropFile(id);
    await expect(checkCaptureBackdrop(main, { path: file, ...size }, id, '[capture]', '[capture file]')).rejects.toThrow(
      '[capture]: save_capture_region returned no usable backdrop file',
    );
    expect(existsSync(file)).toBe(false);
  });

  it('throws without touching any file when there is no path', async () => {
    const deleted = vi.spyOn(main, 'deleteFile');
    for (const capture of [null, { path: '', width: 5, height: 5 }]) {
      await expect(checkCaptureBackdrop(main, capture, newId(), 'L', 'F')).rejects.toThrow(
        'L: save_capture_region returned no usable backdrop file',
      );
    }
    expect(deleted).not.toHaveBeenCalled();
  });

  it('deletes a file written under another name and says where it went', async () => {
    const id = newId();
    const stray = await backdropFile(`x${id}`);
    await expect(checkCaptureBackdrop(main, { path: stray, width: 5, height: 5 }, id, 'L', 'F')).rejects.toThrow(
      `L: save_capture_region wrote ${stray}, not <drawings dir>/${id}.png`,
    );
    expect(existsSync(stray)).toBe(false);
  });

  it('logs a failed deletion with the file label and still throws the check error', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    // A folder in place of the file: it cannot be removed as a file.
    const blocked = path.join(drawingsDir, 'not-a-file.png');
    mkdirSync(path.join(blocked, 'inside'), { recursive: true });
    await expect(checkCaptureBackdrop(main, { path: blocked, width: 0, height: 0 }, 'not-a-file', 'L', '[capture file]')).rejects.toThrow(
      /no usable backdrop file/,
    );
    expect(error.mock.calls[0]?.[0]).toBe(`[capture file] — failed to delete ${blocked}`);
  });
});

describe('removing backdrops no longer claimed', () => {
  it.each([
    ['a drawing that claims it keeps it', 'claimed', true],
    ['a drawing that released it loses it', 'released', false],
    ['a drawing without a row loses it', 'no-row', false],
  ] as const)('%s', async (_name, state, kept) => {
    const id = newId();
    if (state !== 'no-row') await createCapture(main, id);
    if (state === 'released') await runInTransaction(main, (tx) => updateDrawingBackdrop(tx, DEVICE, id, { hasBackdrop: false }));
    const file = await backdropFile(id);
    await purgeRemovedBackdrop(main, drawingsDir, id);
    expect(existsSync(file)).toBe(kept);
  });

  it('does nothing without a drawings folder or without a file, and refuses an id that is a path', async () => {
    const id = newId();
    const file = await backdropFile(id);
    await purgeRemovedBackdrop(main, null, id);
    expect(existsSync(file)).toBe(true);

    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const blank = await createBlank(main);
    await purgeRemovedBackdrop(main, drawingsDir, blank.id);
    expect(error).not.toHaveBeenCalled();

    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const deleted = vi.spyOn(main, 'deleteFile');
    await purgeRemovedBackdrop(main, drawingsDir, '../notes');
    expect(deleted).not.toHaveBeenCalled();
    expect(String(warn.mock.calls[0]?.[0])).toContain('"../notes" is not a plain file name — treated as a missing drawing');
  });

  it('reads the backdrop status of many ids in slices', async () => {
    const claimed = await createCapture(main);
    const released = await createBlank(main);
    const ids = [claimed.id, ...Array.from({ length: 1200 }, () => newId()), released.id];
    const select = vi.spyOn(main, 'select');
    const statuses = await readBackdropStatuses(main, ids);
    expect(select).toHaveBeenCalledTimes(3);
    expect(statuses.get(claimed.id)).toBe('claimed');
    expect(statuses.get(released.id)).toBe('released');
    expect(statuses.get(ids[1] as string)).toBe('no-row');
    expect(statuses.size).toBe(ids.length);
  });
});
