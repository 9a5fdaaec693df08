// The thumbnail a gallery card shows for a drawing of a known version in a colour scheme: the
// cached file when there is one; else the picture rendered without its backdrop earlier, as long
// as the backdrop is still missing; else a render on the page's queue, shared by every card that
// waits for the same picture.

import type { PlatformAdapter } from '../../../platform/adapter/types';
import { isBackdropPresent } from '../paths';
import type { RenderMode } from '../render/backgroundColors';
import type { CanvasServices } from '../render/canvasServices';
import { degradedThumbnailFor } from './degradedCache';
import { thumbnailVariantOf } from './names';
import { enqueueThumbnailTask, type ThumbnailQueue } from './queue';
import { readThumbnailFile, renderDrawingThumbnail } from './renderDrawingThumbnail';

export interface CardThumbnailOptions {
  /** Stops waiting (the answer is null); the last waiter's abort takes a still queued render off the queue. */
  readonly signal?: AbortSignal;
  readonly services?: CanvasServices;
  /** The queue renders wait on; the page's own when absent. */
  readonly queue?: ThumbnailQueue;
}

interface PendingRender {
  readonly picture: Promise<Uint8Array | null>;
  waiters: number;
  drop(): void;
}

const PAGE_QUEUE = {};
const pendingByQueue = new WeakMap<object, Map<string, PendingRender>>();

function pendingOf(queue: object): Map<string, PendingRender> {
  let pending = pendingByQueue.get(queue);
  if (pending === undefined) {
    pending = new Map();
    pendingByQueue.set(queue, pending);
  }
  return pending;
}

function queuedRender(
  adapter: PlatformAdapter,
  drawingId: string,
  key: string,
  mode: RenderMode,
  fallback: Uint8Array | null,
  options: CardThumbnailOptions,
): PendingRender {
  const pending = pendingOf(options.queue ?? PAGE_QUEUE);
  const running = pending.get(key);
  if (running !== undefined) return running;
  const enqueue = options.queue === undefined ? enqueueThumbnailTask : options.queue.enqueue.bind(options.queue);
  let settle: (picture: Uint8Array | null) => void = () => {};
  const picture = new Promise<Uint8Array | null>((resolve) => {
    settle = resolve;
  });
  const forget = (): void => {
    if (pending.get(key) === entry) pending.delete(key);
  };
  const cancel = enqueue(key, async () => {
    try {
      const rendered = await renderDrawingThumbnail(adapter, drawingId, { mode, services: options.services });
      if (rendered === null) settle(fallback);
      else if (rendered.kind === 'degraded') settle(rendered.bytes);
      else settle(await readThumbnailFile(adapter, drawingId, rendered.version, rendered.variant));
    } finally {
      forget();
    }
  });
  const entry: PendingRender = {
    picture,
    waiters: 0,
    drop: () => {
      cancel();
      forget();
      settle(null);
    },
  };
  pending.set(key, entry);
  return entry;
}

export async function cardThumbnail(
  adapter: PlatformAdapter,
  drawing: { readonly id: string; readonly hasBackdrop: boolean },
  version: number,
  mode: RenderMode,
  options: CardThumbnailOptions = {},
): Promise<Uint8Array | null> {
  const variant = thumbnailVariantOf(drawing, mode);
  const cached = await readThumbnailFile(adapter, drawing.id, version, variant);
  if (cached !== null) return cached;
  const degraded = degradedThumbnailFor(drawing.id, version, mode);
  if (degraded !== null && !(await isBackdropPresent(adapter, drawing.id))) return degraded;
  const { signal } = options;
  if (signal?.aborted === true) return null;
  const render = queuedRender(adapter, drawing.id, `${drawing.id}.${version}.${variant}`, mode, degraded, options);
  render.waiters += 1;
  return new Promise((resolve) => {
    void render.picture.then(resolve);
    signal?.addEventListener(
      'abort',
      () => {
        render.waiters -= 1;
        if (render.waiters === 0) render.drop();
        resolve(null);
      },
      { once: true },
    );
  });
}
