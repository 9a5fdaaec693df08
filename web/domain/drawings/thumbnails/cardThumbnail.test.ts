import * as fs from 'node:fs/promises';
import * as path from 'node:path';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { HostAdapter } from '../../../test/sqlhost';
import { setUpSqlHost } from '../../../test/setUpSqlHost';
import { NapiSurface, napiCanvasServices } from '../render/testing/napiCanvasServices';
import { createBlank, createCapture } from '../testSupport';
import { cardThumbnail } from './cardThumbnail';
import { createThumbnailQueue, type ThumbnailQueue } from './queue';
import { readThumbnailVersions } from './versions';

const host = setUpSqlHost();
let main: HostAdapter;

beforeAll(() => {
  main = host.adapter('main');
});

afterEach(() => {
  vi.restoreAllMocks();
});

/** A queue that records the keys it was given. */
function countingQueue(): ThumbnailQueue & { keys: string[] } {
  const queue = createThumbnailQueue(async () => {});
  const keys: string[] = [];
  return {
    keys,
    enqueue(key, task) {
      keys.push(key);
      return queue.enqueue(key, task);
    },
  };
}

const versionOf = async (id: string) => (await readThumbnailVersions(main, [id])).get(id)!;
const isJpeg = (bytes: Uint8Array | null) => bytes !== null && bytes[0] === 0xff && bytes[1] === 0xd8;

describe('cardThumbnail', () => {
  it('renders once on the queue for every card that waits, then serves the cached file', async () => {
    const drawing = await createBlank(main);
    const v = await versionOf(drawing.id);
    const queue = countingQueue();
    const options = { queue, services: napiCanvasServices };

    const [a, b] = await Promise.all([cardThumbnail(main, drawing, v, 'dark', options), cardThumbnail(main, drawing, v, 'dark', options)]);

    expect(isJpeg(a) && isJpeg(b)).toBe(true);
    expect(queue.keys).toEqual([`${drawing.id}.${v}.dark`]);
    expect(await cardThumbnail(main, drawing, v, 'dark', options)).toEqual(a);
    expect(queue.keys).toHaveLength(1);
  });

  it('shows the picture rendered without backdrop until the backdrop is back', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const drawing = await createCapture(main);
    const v = await versionOf(drawing.id);
    const queue = countingQueue();
    const options = { queue, services: napiCanvasServices };

    const degraded = await cardThumbnail(main, drawing, v, 'light', options);
    expect(isJpeg(degraded)).toBe(true);
    expect(await cardThumbnail(main, drawing, v, 'light', options)).toBe(degraded);
    expect(queue.keys).toHaveLength(1);

    const surface = new NapiSurface(800, 600);
    surface.fillBackground('#000000');
    await fs.writeFile(path.join(host.dataDir, 'drawings', `${drawing.id}.png`), await surface.toPng());
    const good = await cardThumbnail(main, drawing, v, 'light', options);
    expect(queue.keys).toEqual([`${drawing.id}.${v}.any`, `${drawing.id}.${v}.any`]);
    expect(isJpeg(good) && good !== degraded).toBe(true);
  });

  it("answers null to a card that stops waiting and takes the last waiter's render off the queue", async () => {
    let release: () => void = () => {};
    const blocker = new Promise<void>((resolve) => {
      release = resolve;
    });
    const queue = countingQueue();
    queue.enqueue('busy', () => blocker);
    const drawing = await createBlank(main);
    const v = await versionOf(drawing.id);
    const controller = new AbortController();

    const waiting = cardThumbnail(main, drawing, v, 'light', { queue, services: napiCanvasServices, signal: controller.signal });
    await vi.waitFor(() => expect(queue.keys).toHaveLength(2));
    controller.abort();
    expect(await waiting).toBeNull();
    release();
    // The queue runs its tasks one after another: once a task put on it now has run, the aborted
    // card's task has run or was dropped.
    await new Promise<void>((resolve) => queue.enqueue('after', async () => resolve()));
    const files = await fs.readdir(path.join(host.dataDir, 'drawings', 'thumbs-v3')).catch(() => []);
    expect(files.filter((name) => name.startsWith(drawing.id))).toEqual([]);
  });
});
