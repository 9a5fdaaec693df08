import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DraftWriteQueue } from './draftWriteQueue';
import { DRAFT_READ_TIMEOUT_MS, draftReadTimeoutMessage, runOpenStep } from './openStep';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

function deferred<T = void>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

describe('the open step', () => {
  it('reads the draft only after the writes queued before it', async () => {
    const queue = new DraftWriteQueue();
    const order: string[] = [];
    const write = deferred();
    void queue.run('d1', async () => {
      await write.promise;
      order.push('write');
    });
    const opened = runOpenStep(
      {
        queue,
        loadDrawing: async () => order.push('load'),
        readDrawingDraftForOpen: async () => {
          order.push('read');
          return null;
        },
      },
      'd1',
    );
    await vi.advanceTimersByTimeAsync(10);
    expect(order).toEqual(['load']);
    write.resolve();
    await expect(opened).resolves.toBeNull();
    expect(order).toEqual(['load', 'write', 'read']);
  });

  it('fails after the limit when a stalled write holds the draft read back, and a retry opens again', async () => {
    const queue = new DraftWriteQueue();
    const stalled = deferred();
    void queue.run('d1', () => stalled.promise);
    const deps = { queue, loadDrawing: async () => {}, readDrawingDraftForOpen: vi.fn(async () => null) };
    const opened = runOpenStep(deps, 'd1');
    const failure = expect(opened).rejects.toThrow(draftReadTimeoutMessage('d1', DRAFT_READ_TIMEOUT_MS));
    await vi.advanceTimersByTimeAsync(DRAFT_READ_TIMEOUT_MS - 1);
    expect(deps.readDrawingDraftForOpen).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await failure;
    expect(draftReadTimeoutMessage('d1', 3000)).toBe(
      '[drawing-panel] reading the draft for "d1" did not settle within 3000ms — a stalled write is likely still ahead of it in the per-drawing draft-file queue (draftWriteQueue)',
    );

    stalled.resolve();
    await vi.advanceTimersByTimeAsync(0);
    await expect(runOpenStep(deps, 'd1')).resolves.toBeNull();
  });

  it('waits for a read with nothing queued ahead however long the host takes to answer it', async () => {
    const file = deferred<null>();
    const opened = runOpenStep(
      { queue: new DraftWriteQueue(), loadDrawing: async () => {}, readDrawingDraftForOpen: () => file.promise },
      'd1',
    );
    let settled = false;
    void opened.then(
      () => (settled = true),
      () => (settled = true),
    );
    await vi.advanceTimersByTimeAsync(DRAFT_READ_TIMEOUT_MS * 10);
    expect(settled).toBe(false);
    file.resolve(null);
    await expect(opened).resolves.toBeNull();
  });

  it('fails when the row cannot be loaded', async () => {
    const deps = {
      queue: new DraftWriteQueue(),
      loadDrawing: async () => Promise.reject(new Error('select: disk I/O error')),
      readDrawingDraftForOpen: async () => null,
    };
    await expect(runOpenStep(deps, 'd1')).rejects.toThrow('select: disk I/O error');
  });
});

describe('DraftWriteQueue', () => {
  it('keeps one drawing in order after a failed link and lets other drawings run beside it', async () => {
    const queue = new DraftWriteQueue();
    const gate = deferred();
    const order: string[] = [];
    const failing = queue.run('a', async () => {
      await gate.promise;
      throw new Error('write: no space');
    });
    const next = queue.run('a', async () => order.push('a2'));
    await queue.run('b', async () => order.push('b1'));
    expect(order).toEqual(['b1']);
    expect(queue.busy('a')).toBe(true);
    gate.resolve();
    await expect(failing).rejects.toThrow('write: no space');
    await next;
    expect(order).toEqual(['b1', 'a2']);
    await vi.advanceTimersByTimeAsync(0);
    expect(queue.busy('a')).toBe(false);
  });
});
