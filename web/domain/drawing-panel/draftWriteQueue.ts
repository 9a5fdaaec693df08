// Every read, write and deletion of one drawing's draft file on this page runs as the next link of
// that drawing's chain, whichever panel asks. A failed link does not break the chain; the entry goes
// away when the chain drains.

export class DraftWriteQueue {
  private readonly chains = new Map<string, Promise<unknown>>();

  run<T>(drawingId: string, task: () => Promise<T>): Promise<T> {
    const previous = this.chains.get(drawingId) ?? Promise.resolve();
    const next = previous.then(task, task);
    const link: Promise<unknown> = next.then(
      () => undefined,
      () => undefined,
    );
    this.chains.set(drawingId, link);
    void link.then(() => {
      if (this.chains.get(drawingId) === link) this.chains.delete(drawingId);
    });
    return next;
  }

  /** Whether some work on the drawing's draft file is queued or running. */
  busy(drawingId: string): boolean {
    return this.chains.has(drawingId);
  }
}

/** The page's one queue, shared by all its drawing panels. */
export const drawingDraftWriteQueue = new DraftWriteQueue();
