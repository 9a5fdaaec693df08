// Steps that run after a commit: they may fail, but they never undo or fail the transaction.

/** Awaits `step`; a failure is logged, never rethrown: the transaction is already committed. */
export async function runPostCommitStep(label: string, step: () => unknown): Promise<void> {
  try {
    await step();
  } catch (err) {
    console.error(`runInTransaction: post-commit step "${label}" failed; the transaction is already committed and is NOT rolled back`, err);
  }
}
