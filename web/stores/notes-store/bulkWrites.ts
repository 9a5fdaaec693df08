// A write over many notes (trash, restore, pin, archive, delete for good) holds the database's
// write turn for as long as it runs: minutes at a hundred thousand notes. A new note asked for
// meanwhile would wait at the host behind it until its wait ran out, and fail. It waits here
// instead, behind the bulk writes this page has running, and is created as soon as they end.

import type { StoreCore } from './core';

/** Runs a write over many notes, known to the page as running until it settles. */
export function runBulkWrite<T>(core: StoreCore, work: () => Promise<T>): Promise<T> {
  const running = work();
  const settled = running.then(
    () => undefined,
    () => undefined,
  );
  core.bulkWrites.add(settled);
  void settled.then(() => core.bulkWrites.delete(settled));
  return running;
}

/** Settles once the bulk writes running now have ended, whatever their outcome. */
export async function afterBulkWrites(core: StoreCore): Promise<void> {
  await Promise.all([...core.bulkWrites]);
}
