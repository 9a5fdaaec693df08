// The open step of a drawing panel: the row is loaded and the draft file read (behind any work
// queued for it) together. Work of this page still ahead of the read that does not settle in time
// fails the open instead of leaving the panel loading for ever; the read itself is a plain host
// call that always answers, however long a busy machine takes, and is never cut short: a window
// that opens a drawing handed to it must see the draft file that was written for it.

import type { DraftOnDisk } from '../drawings/draft-files';
import type { DraftWriteQueue } from './draftWriteQueue';

export const DRAFT_READ_TIMEOUT_MS = 3000;

export interface OpenStepDeps {
  loadDrawing(id: string): Promise<unknown>;
  readDrawingDraftForOpen(id: string): Promise<DraftOnDisk | null>;
  readonly queue: DraftWriteQueue;
  readonly timeoutMs?: number;
}

export function draftReadTimeoutMessage(id: string, ms: number): string {
  return (
    `[drawing-panel] reading the draft for ${JSON.stringify(id)} did not settle within ${ms}ms — ` +
    'a stalled write is likely still ahead of it in the per-drawing draft-file queue (draftWriteQueue)'
  );
}

/** Races `work` against a timer that rejects with `message` after `ms`. */
function withTimeout<T>(work: Promise<T>, ms: number, message: string): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(message)), ms);
    work.then(
      (value) => {
        clearTimeout(timer);
        resolve(value);
      },
      (error: unknown) => {
        clearTimeout(timer);
        reject(error instanceof Error ? error : new Error(String(error)));
      },
    );
  });
}

/**
 * Answers the draft file found on disk (or null); rejects when the load or the read fails, or when
 * the work queued ahead of the read has not settled within the limit.
 */
export async function runOpenStep(deps: OpenStepDeps, id: string): Promise<DraftOnDisk | null> {
  const ms = deps.timeoutMs ?? DRAFT_READ_TIMEOUT_MS;
  const queuedAhead = deps.queue.busy(id);
  let reached!: () => void;
  const turn = new Promise<void>((resolve) => (reached = resolve));
  const read = deps.queue.run(id, () => {
    reached();
    return deps.readDrawingDraftForOpen(id);
  });
  // A read that fails after the open has already failed on the limit is not the open's to report.
  void read.catch(() => undefined);
  // Only a wait behind other work is limited; with nothing ahead the read starts at once.
  const waited = queuedAhead ? withTimeout(turn, ms, draftReadTimeoutMessage(id, ms)) : turn;
  const [, onDisk] = await Promise.all([deps.loadDrawing(id), waited.then(() => read)]);
  return onDisk;
}
