import { afterEach, describe, expect, it, vi } from 'vitest';
import { createThumbnailQueue } from './queue';

afterEach(() => {
  vi.restoreAllMocks();
});

/** A task that records its key and finishes when the test says so. */
function gate() {
  const log: string[] = [];
  const pending = new Map<string, () => void>();
  const task =
    (key: string, fail = false) =>
    () =>
      new Promise<void>((resolve, reject) => {
        log.push(`start ${key}`);
        pending.set(key, () => (fail ? reject(new Error(`boom ${key}`)) : resolve()));
      });
  const finish = async (key: string) => {
    pending.get(key)?.();
    for (let i = 0; i < 5; i++) await Promise.resolve();
  };
  return { log, task, finish };
}

describe('thumbnail queue', () => {
  it('runs one task at a time in order, skips a key already waiting, and cancels a waiting one', async () => {
    const pauses: number[] = [];
    const queue = createThumbnailQueue(async () => {
      pauses.push(pauses.length);
    });
    const { log, task, finish } = gate();
    queue.enqueue('a', task('a'));
    queue.enqueue('b', task('b'));
    queue.enqueue('b', task('b-again'));
    const cancelC = queue.enqueue('c', task('c'));
    queue.enqueue('d', task('d'));
    await Promise.resolve();
    expect(log).toEqual(['start a']);
    cancelC();
    await finish('a');
    expect(log).toEqual(['start a', 'start b']);
    await finish('b');
    await finish('d');
    expect(log).toEqual(['start a', 'start b', 'start d']);
    expect(pauses).toHaveLength(2);
  });

  it('logs a failing task and goes on', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const queue = createThumbnailQueue(async () => {});
    const { log, task, finish } = gate();
    queue.enqueue('x', task('x', true));
    queue.enqueue('y', task('y'));
    await Promise.resolve();
    await finish('x');
    expect(error).toHaveBeenCalledWith('[thumbnails] задача очереди x упала', expect.any(Error));
    expect(log).toEqual(['start x', 'start y']);
    await finish('y');
    queue.enqueue('z', task('z'));
    await Promise.resolve();
    expect(log.at(-1)).toBe('start z');
  });
});
