import { describe, expect, it, vi } from 'vitest';
import { untilCommitted, type WriteProgress } from './writeProgress';

describe('untilCommitted', () => {
  it('settles at the commit, before the re-read after it has ended', async () => {
    let endReread: () => void = () => {};
    let reread = false;
    await untilCommitted(async (progress: WriteProgress) => {
      progress.onCommitted?.();
      await new Promise<void>((resolve) => (endReread = resolve));
      reread = true;
    });
    expect(reread).toBe(false);
    endReread();
  });

  it('settles with a write that never says when it committed', async () => {
    await expect(untilCommitted(async () => 'done')).resolves.toBeUndefined();
  });

  it('rejects with a failure before the commit', async () => {
    await expect(untilCommitted(() => Promise.reject(new Error('disk full')))).rejects.toThrow('disk full');
  });

  it('logs a failure after the commit: the write stands', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let failReread: (err: Error) => void = () => {};
    const settled = untilCommitted((progress) => {
      progress.onCommitted?.();
      return new Promise((_resolve, reject) => (failReread = reject));
    });
    await expect(settled).resolves.toBeUndefined();
    failReread(new Error('read failed'));
    await vi.waitFor(() => expect(log).toHaveBeenCalledWith('[write] failed after its commit; the write stands', expect.any(Error)));
    log.mockRestore();
  });
});
