// @vitest-environment jsdom
import { act, cleanup, renderHook, type RenderHookResult } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { usePendingConfirm, type PendingConfirm } from './usePendingConfirm';

let hook: RenderHookResult<PendingConfirm, unknown>;

beforeEach(() => {
  hook = renderHook(() => usePendingConfirm());
});
afterEach(cleanup);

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
  act(() => hook.result.current.run(() => first.promise, onSuccess));
  expect(hook.result.current.pending).toBe(true);
  act(() => hook.result.current.run(second, onSuccess));
  expect(second).not.toHaveBeenCalled();
  await act(async () => first.resolve());
  expect([hook.result.current.pending, hook.result.current.failed]).toEqual([false, false]);
  expect(onSuccess).toHaveBeenCalledTimes(1);
});

it('succeeds as soon as the write has committed, while what follows it still runs', async () => {
  const reread = deferred();
  const onSuccess = vi.fn();
  await act(async () =>
    hook.result.current.run(async (progress) => {
      progress.onCommitted?.();
      await reread.promise;
    }, onSuccess),
  );
  expect([hook.result.current.pending, hook.result.current.failed]).toEqual([false, false]);
  expect(onSuccess).toHaveBeenCalledTimes(1);
  await act(async () => reread.resolve());
  expect(onSuccess).toHaveBeenCalledTimes(1);
});

it('a failure is logged and shown; reset clears it; a retry can succeed', async () => {
  const error = vi.spyOn(console, 'error').mockImplementation(() => {});
  const onSuccess = vi.fn();
  await act(async () => hook.result.current.run(() => Promise.reject(new Error('disk full')), onSuccess));
  expect([hook.result.current.pending, hook.result.current.failed]).toEqual([false, true]);
  expect(onSuccess).not.toHaveBeenCalled();
  expect(error).toHaveBeenCalledWith('[pendingConfirm] the confirmed operation failed', expect.any(Error));
  act(() => hook.result.current.reset());
  expect(hook.result.current.failed).toBe(false);
  await act(async () => hook.result.current.run(() => Promise.resolve(), onSuccess));
  expect(onSuccess).toHaveBeenCalledTimes(1);
  error.mockRestore();
});

it('changes nothing after its component is gone', async () => {
  const op = deferred();
  const onSuccess = vi.fn();
  act(() => hook.result.current.run(() => op.promise, onSuccess));
  hook.unmount();
  await act(async () => op.resolve());
  expect(onSuccess).not.toHaveBeenCalled();
});
