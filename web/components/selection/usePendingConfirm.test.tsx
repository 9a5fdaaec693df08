// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { usePendingConfirm, type PendingConfirm } from './usePendingConfirm';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root;
let current: PendingConfirm;

function Probe() {
  current = usePendingConfirm();
  return null;
}

beforeEach(() => {
  root = createRoot(document.createElement('div'));
  act(() => root.render(<Probe />));
});
afterEach(() => act(() => root.unmount()));

function deferred() {
  let resolve!: () => void;
  let reject!: (e: Error) => void;
  const promise = new Promise<void>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

it('holds while the operation runs, ignores a second confirm, and calls onSuccess after it', async () => {
  const first = deferred();
  const second = vi.fn(() => Promise.resolve());
  const onSuccess = vi.fn();
  act(() => current.run(() => first.promise, onSuccess));
  expect(current.pending).toBe(true);
  act(() => current.run(second, onSuccess));
  expect(second).not.toHaveBeenCalled();
  await act(async () => first.resolve());
  expect([current.pending, current.failed]).toEqual([false, false]);
  expect(onSuccess).toHaveBeenCalledTimes(1);
});

it('succeeds as soon as the write has committed, while what follows it still runs', async () => {
  const reread = deferred();
  const onSuccess = vi.fn();
  await act(async () =>
    current.run(async (progress) => {
      progress.onCommitted?.();
      await reread.promise;
    }, onSuccess),
  );
  expect([current.pending, current.failed]).toEqual([false, false]);
  expect(onSuccess).toHaveBeenCalledTimes(1);
  await act(async () => reread.resolve());
  expect(onSuccess).toHaveBeenCalledTimes(1);
});

it('a failure is logged and shown; reset clears it; a retry can succeed', async () => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  const onSuccess = vi.fn();
  await act(async () => current.run(() => Promise.reject(new Error('disk full')), onSuccess));
  expect([current.pending, current.failed]).toEqual([false, true]);
  expect(onSuccess).not.toHaveBeenCalled();
  expect(error).toHaveBeenCalledWith('[pendingConfirm] the confirmed operation failed', expect.any(Error));
  act(() => current.reset());
  expect(current.failed).toBe(false);
  await act(async () => current.run(() => Promise.resolve(), onSuccess));
  expect(onSuccess).toHaveBeenCalledTimes(1);
  error.mockRestore();
});

it('changes nothing after its component is gone', async () => {
  const op = deferred();
  const onSuccess = vi.fn();
  act(() => current.run(() => op.promise, onSuccess));
  act(() => root.unmount());
  await act(async () => op.resolve());
  expect(onSuccess).not.toHaveBeenCalled();
  root = createRoot(document.createElement('div'));
});
