// The open step of a drawing panel: the row is loaded and the draft file read (behind any write
// queued for it) together; a draft read that does not settle in time fails the open instead of
// leaving the panel loading for ever.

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
export function withTimeout<T>(work: Promise<T>, ms: number, message: string): Promise<T> {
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

/** Answers the draft file found on disk (or null); rejects when the load or the read fails or times out. */
export async function runOpenStep(deps: OpenStepDeps, id: string): Promise<DraftOnDisk | null> {
  const ms = deps.timeoutMs ?? DRAFT_READ_TIMEOUT_MS;
  const read = withTimeout(
    deps.queue.run(id, () => deps.readDrawingDraftForOpen(id)),
    ms,
    draftReadTimeoutMessage(id, ms),
  );
  const [, onDisk] = await Promise.all([deps.loadDrawing(id), read]);
  return onDisk;
}
