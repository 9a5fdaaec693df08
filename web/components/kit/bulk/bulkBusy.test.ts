// The page's record of running bulk actions: one kind's action refuses a second of that kind until it
// has ended, whatever its outcome, and leaves the other kinds free.
import { expect, it } from 'vitest';
import { isBulkBusy, startBulkAction, trackBulkAction } from './bulkBusy';

function deferred() {
  let resolve!: () => void;
  let reject!: (err: Error) => void;
  const promise = new Promise<void>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

it.each([
  ['succeeds', (d: ReturnType<typeof deferred>) => d.resolve()],
  ['fails', (d: ReturnType<typeof deferred>) => d.reject(new Error('disk I/O error (test)'))],
])('refuses a second action of the kind until the first %s', async (_outcome, settle) => {
  const first = deferred();
  const running = startBulkAction('note', () => first.promise);
  expect(running).not.toBeNull();
  expect(isBulkBusy('note')).toBe(true);
  let started = 0;
  expect(startBulkAction('note', async () => void (started += 1))).toBeNull();
  expect(started).toBe(0);
  // Another kind is free meanwhile.
  await startBulkAction('task', async () => void (started += 1));
  expect(started).toBe(1);

  settle(first);
  await running!.catch(() => undefined);
  expect(isBulkBusy('note')).toBe(false);
  await startBulkAction('note', async () => void (started += 1));
  expect(started).toBe(2);
});

it('ends the busy state of work that throws before it returns a promise', async () => {
  const thrown = trackBulkAction('drawing', () => {
    throw new Error('no drawings store (test)');
  });
  await expect(thrown).rejects.toThrow('no drawings store (test)');
  expect(isBulkBusy('drawing')).toBe(false);
});
