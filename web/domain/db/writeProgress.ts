// A write that re-reads what it changed after committing can say when the commit is done, so a
// confirmation waiting on it closes then instead of after the lists have been read again.

export interface WriteProgress {
  /** Called once the write has committed, before the re-read that follows it. */
  readonly onCommitted?: () => void;
}

/**
 * Runs `write` and settles as soon as it has committed (it called `onCommitted`) or has settled,
 * whichever comes first; rejects when it fails before committing. A failure after the commit (the
 * re-read) cannot undo the write: it is logged.
 */
export function untilCommitted(write: (progress: WriteProgress) => Promise<unknown>): Promise<void> {
  return new Promise((resolve, reject) => {
    let committed = false;
    const onCommitted = () => {
      committed = true;
      resolve();
    };
    write({ onCommitted }).then(
      () => resolve(),
      (err: unknown) => {
        if (committed) console.error('[write] failed after its commit; the write stands', err);
        else reject(err);
      },
    );
  });
}
