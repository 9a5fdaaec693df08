import { existsSync } from 'node:fs';
import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlatformAdapter } from '../../../platform/adapter/types';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { runInTransaction } from '../../db/transaction';
import { serializeDrawingDraft } from '../draft-files/format';
import { annotation, rect } from '../drafts/testDrafts';
import { formatDrawingTimestamp } from '../paths/timestamp';
import { insertCaptureDrawing } from '../repository';
import { DEVICE, createBlank, createCapture, newId } from '../testSupport';
import {
  QUARANTINE_EXPIRY_MS,
  captureFrameTime,
  cleanupOrphanDraftsAtStartup,
  parseQuarantineName,
  scanCaptureFramesAtStartup,
  scanDrawingBackdropsAtStartup,
} from './index';

const host = setUpSqlHost({ each: true });
let main: HostAdapter;
let dir: string;
let trash: string;
const NOW = 1_750_000_000_000;

beforeEach(async () => {
  main = host.adapter('main');
  dir = path.join(host.dataDir, 'drawings');
  trash = path.join(dir, '.trash');
  await fs.mkdir(trash, { recursive: true });
});

afterEach(() => {
  vi.restoreAllMocks();
});

const put = (file: string, content = 'png') => fs.writeFile(file, content);
const inDir = (name: string) => path.join(dir, name);
const inTrash = (name: string) => path.join(trash, name);
const listTrash = async () => (await fs.readdir(trash)).sort();
const quiet = () => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
};

/** `claimed` drawings with their files, then `orphans` files without rows. */
async function seed(claimed: number, orphans: number): Promise<{ claimedIds: string[]; orphanIds: string[] }> {
  const claimedIds: string[] = [];
  for (let i = 0; i < claimed; i += 1) {
    const d = await createCapture(main);
    claimedIds.push(d.id);
    await put(inDir(`${d.id}.png`));
  }
  const orphanIds = Array.from({ length: orphans }, () => newId());
  for (const id of orphanIds) await put(inDir(`${id}.png`));
  return { claimedIds, orphanIds };
}

describe('the orphan backdrop scan', () => {
  it.each([
    ['six of ten without a row', 4, 6, 'halted'],
    ['five of ten without a row', 5, 5, 'proceeded'],
    ['a single file without a row', 0, 1, 'halted'],
  ] as const)('%s: %s', async (_label, claimed, orphans, outcome) => {
    quiet();
    const { orphanIds } = await seed(claimed, orphans);
    const leftover = `${newId()}.1a2b.export`;
    await put(inDir(`${leftover}.png`));
    const result = await scanDrawingBackdropsAtStartup(main, NOW);
    expect(result).toEqual({ outcome, orphanCount: orphans, backdropFileCount: claimed + orphans });
    const halted = outcome === 'halted';
    for (const id of orphanIds) {
      expect(existsSync(inDir(`${id}.png`))).toBe(halted);
      expect(existsSync(inTrash(`${id}.${NOW}.png`))).toBe(!halted);
    }
    expect(existsSync(inDir(`${leftover}.png`))).toBe(halted);
  });

  it('deletes staged export leftovers when there is no backdrop file at all', async () => {
    const names = [`${newId()}.export`, `${newId()}.k9.export`];
    for (const name of names) await put(inDir(`${name}.png`));
    expect(await scanDrawingBackdropsAtStartup(main, NOW)).toEqual({ outcome: 'proceeded', orphanCount: 0, backdropFileCount: 0 });
    for (const name of names) expect(existsSync(inDir(`${name}.png`))).toBe(false);
  });

  it('quarantines a released backdrop without counting it as an orphan, and keeps a claimed one', async () => {
    const released = await createBlank(main);
    const { claimedIds } = await seed(1, 0);
    await put(inDir(`${released.id}.png`));
    await put(inDir('notes.txt'));
    expect(await scanDrawingBackdropsAtStartup(main, NOW)).toEqual({ outcome: 'proceeded', orphanCount: 0, backdropFileCount: 2 });
    expect(await listTrash()).toEqual([`${released.id}.${NOW}.png`]);
    expect(existsSync(inDir(`${claimedIds[0]}.png`))).toBe(true);
    expect(existsSync(inDir('notes.txt'))).toBe(true);
  });

  it('lists at most 20 drawings whose backdrop file is missing, and counts the rest', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const ids: string[] = [];
    await runInTransaction(main, async (tx) => {
      for (let i = 0; i < 25; i += 1) ids.push((await insertCaptureDrawing(tx, DEVICE, { id: newId(), width: 2, height: 2 })).id);
    });
    await scanDrawingBackdropsAtStartup(main, NOW);
    expect(warn).toHaveBeenCalledTimes(1);
    const message = String(warn.mock.calls[0]?.[0]);
    expect(message).toContain('25 рисунк(ов) обещают файл подложки');
    expect(message).toContain(
      `Первые 20: ${ids
        .slice(0, 20)
        .map((id) => `${dir}/${id}.png`)
        .join(', ')} (и ещё 5)`,
    );
  });

  it('answers nothing outside the desktop build', async () => {
    const browser = { runtime: 'browser' } as PlatformAdapter;
    expect(await scanDrawingBackdropsAtStartup(browser, NOW)).toBeUndefined();
    await expect(cleanupOrphanDraftsAtStartup(browser)).resolves.toBeUndefined();
    await expect(scanCaptureFramesAtStartup(browser)).resolves.toBeUndefined();
  });
});

describe('the quarantine', () => {
  it.each([
    ['{id}.{time}.png', 'abc.17.png', { id: 'abc', quarantinedAt: 17 }],
    ['an id with dots', 'a.b.0.png', { id: 'a.b', quarantinedAt: 0 }],
    ['a leading zero', 'abc.0123.png', null],
    ['no time', 'abc.png', null],
    ['an empty id', '.5.png', null],
    ['an unsafe integer', 'abc.9007199254740993.png', null],
  ])('parses %s', (_label, name, expected) => {
    const parsed = parseQuarantineName(name);
    expect(parsed === null ? null : { id: parsed.id, quarantinedAt: parsed.quarantinedAt }).toEqual(expected);
  });

  it('brings back a single copy, the first of identical copies, and none of differing ones', async () => {
    quiet();
    const single = await createCapture(main);
    const twins = await createCapture(main);
    const torn = await createCapture(main);
    await put(inTrash(`${single.id}.5.png`), 'one');
    await put(inTrash(`${twins.id}.5.png`), 'same');
    await put(inTrash(`${twins.id}.6.png`), 'same');
    await put(inTrash(`${torn.id}.5.png`), 'left');
    await put(inTrash(`${torn.id}.6.png`), 'right');
    const result = await scanDrawingBackdropsAtStartup(main, NOW);
    expect(result?.quarantineConflicts).toEqual([torn.id]);
    expect(await fs.readFile(inDir(`${single.id}.png`), 'utf8')).toBe('one');
    expect(await fs.readFile(inDir(`${twins.id}.png`), 'utf8')).toBe('same');
    expect(existsSync(inDir(`${torn.id}.png`))).toBe(false);
    expect(await listTrash()).toEqual([`${torn.id}.5.png`, `${torn.id}.6.png`]);
  });

  it('drops copies equal to the live backdrop and keeps ones that differ', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const drawing = await createCapture(main);
    await put(inDir(`${drawing.id}.png`), 'live');
    await put(inTrash(`${drawing.id}.5.png`), 'live');
    await put(inTrash(`${drawing.id}.6.png`), 'older');
    expect((await scanDrawingBackdropsAtStartup(main, NOW))?.quarantineConflicts).toBeUndefined();
    expect(await listTrash()).toEqual([`${drawing.id}.6.png`]);
    expect(warn.mock.calls.some(([text]) => String(text).includes(`(${drawing.id}.6.png) НЕ совпадает с`))).toBe(true);
  });

  it('counts copies that cannot be read as a conflict', async () => {
    quiet();
    const drawing = await createCapture(main);
    await put(inTrash(`${drawing.id}.5.png`), 'a');
    await put(inTrash(`${drawing.id}.6.png`), 'a');
    const read = main.readFile.bind(main);
    vi.spyOn(main, 'readFile').mockImplementation(async (file) => {
      if (file.endsWith('.6.png')) throw new Error('read: I/O error');
      return read(file);
    });
    expect((await scanDrawingBackdropsAtStartup(main, NOW))?.quarantineConflicts).toEqual([drawing.id]);
    expect(await listTrash()).toHaveLength(2);
  });

  it('expires unclaimed copies older than 30 days, never claimed ones, and nothing after a halted scan', async () => {
    const claimed = await createCapture(main);
    await put(inDir(`${claimed.id}.png`));
    const old = `${newId()}.${NOW - QUARANTINE_EXPIRY_MS - 1}.png`;
    const edge = `${newId()}.${NOW - QUARANTINE_EXPIRY_MS}.png`;
    const claimedOld = `${claimed.id}.${NOW - QUARANTINE_EXPIRY_MS - 1}.png`;
    const odd = [`${newId()}.0123.png`, 'readme.txt'];
    for (const name of [old, edge, claimedOld, ...odd]) await put(inTrash(name), name === claimedOld ? 'different' : 'x');
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await scanDrawingBackdropsAtStartup(main, NOW);
    expect(await listTrash()).toEqual([claimedOld, edge, ...odd].sort());

    await put(inTrash(old));
    await put(inDir(`${newId()}.png`));
    await put(inDir(`${newId()}.png`));
    expect((await scanDrawingBackdropsAtStartup(main, NOW))?.outcome).toBe('halted');
    expect(await listTrash()).toContain(old);
  });
});

describe('the orphan draft scan', () => {
  it('deletes temporary files and valid drafts of drawings without a row, and nothing else', async () => {
    const drafts = path.join(dir, 'drafts');
    await fs.mkdir(drafts, { recursive: true });
    const live = await createCapture(main);
    const gone = newId();
    const draftOf = (id: string) =>
      serializeDrawingDraft({ id, annotations: [annotation('a', rect(0, 0, 1, 1))], hasBackdrop: true }, 1, 'c1:0');
    const files: Record<string, string> = {
      [`${live.id}.json`]: draftOf(live.id),
      [`${live.id}.json.tmp`]: 'half',
      [`${gone}.json`]: draftOf(gone),
      [`${newId()}.json`]: '{"version":9}',
      [`${newId()}.json.tmp`]: 'half',
      '.json': draftOf('x'),
      'notes.txt': 'keep',
    };
    for (const [name, content] of Object.entries(files)) await put(path.join(drafts, name), content);
    await cleanupOrphanDraftsAtStartup(main);
    const left = (await fs.readdir(drafts)).sort();
    const kept = Object.keys(files).filter((name) => !name.endsWith('.tmp') && name !== `${gone}.json`);
    expect(left).toEqual(kept.sort());
  });
});

describe('the stale capture frame scan', () => {
  const local = (y: number, mo: number, d: number, h: number, mi: number, s: number) => new Date(y, mo - 1, d, h, mi, s);

  it.each([
    ['2025-01-05_09-03-07.png', local(2025, 1, 5, 9, 3, 7).getTime()],
    ['2025-04-31_10-00-00.png', null],
    ['2025-13-01_10-00-00.png', null],
    ['2025-01-05_24-00-00.png', null],
    ['2025-01-05_09-03-07.jpg', null],
    ['2025-1-05_09-03-07.png', null],
  ])('reads the time of %s', (name, time) => {
    expect(captureFrameTime(name)).toBe(time);
  });

  it('deletes frames more than 24 hours old and leaves the rest', async () => {
    const frames = path.join(host.dataDir, 'capture-tmp');
    await fs.mkdir(frames, { recursive: true });
    const frameTime = local(2025, 1, 5, 9, 3, 7);
    const name = `${formatDrawingTimestamp(frameTime)}.png`;
    const younger = `${formatDrawingTimestamp(local(2025, 1, 5, 9, 3, 8))}.png`;
    const future = `${formatDrawingTimestamp(local(2025, 1, 9, 0, 0, 0))}.png`;
    for (const file of [name, younger, future, '2025-04-31_10-00-00.png', 'other.png']) await put(path.join(frames, file));
    await scanCaptureFramesAtStartup(main, frameTime.getTime() + 86_400_000);
    expect((await fs.readdir(frames)).length).toBe(5);
    await scanCaptureFramesAtStartup(main, frameTime.getTime() + 86_400_001);
    expect((await fs.readdir(frames)).sort()).toEqual([younger, future, '2025-04-31_10-00-00.png', 'other.png'].sort());
  });
});
