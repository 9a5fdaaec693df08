// One render queue per page: thumbnail work runs one task at a time, first in first out, and
// yields to the display between two tasks.

export type ThumbnailTask = () => Promise<unknown>;

/** Waits until the next animation frame or 100 ms, whichever comes first (a zero-delay timer without frames). */
function yieldToDisplay(): Promise<void> {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame !== 'function') {
      setTimeout(resolve, 0);
      return;
    }
    let done = false;
    const finish = (): void => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      cancelAnimationFrame(frame);
      resolve();
    };
    const timer = setTimeout(finish, 100);
    const frame = requestAnimationFrame(finish);
  });
}

export interface ThumbnailQueue {
  /** Adds the task unless one with the key is waiting; the answer removes the waiting task. */
  enqueue(key: string, task: ThumbnailTask): () => void;
}

export function createThumbnailQueue(pause: () => Promise<void> = yieldToDisplay): ThumbnailQueue {
  const waiting: { key: string; task: ThumbnailTask }[] = [];
  let running = false;

  const run = async (): Promise<void> => {
    running = true;
    let first = true;
    while (waiting.length > 0) {
      if (!first) await pause();
      first = false;
      const next = waiting.shift();
      if (next === undefined) break;
      try {
        await next.task();
      } catch (err) {
        console.error(`[thumbnails] задача очереди ${next.key} упала`, err);
      }
    }
    running = false;
  };

  return {
    enqueue(key, task) {
      if (!waiting.some((entry) => entry.key === key)) {
        waiting.push({ key, task });
        if (!running) void run();
      }
      return () => {
        const index = waiting.findIndex((entry) => entry.key === key);
        if (index >= 0) waiting.splice(index, 1);
      };
    },
  };
}

const pageQueue = createThumbnailQueue();

/** Queues thumbnail work on this page's queue; the answer cancels it while it still waits. */
export function enqueueThumbnailTask(key: string, task: ThumbnailTask): () => void {
  return pageQueue.enqueue(key, task);
}
