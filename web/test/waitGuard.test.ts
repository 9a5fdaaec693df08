import { describe, expect, it, vi } from 'vitest';

describe('waits on a condition', () => {
  it('vi.waitFor waits past its library default of one second', async () => {
    const readyAt = Date.now() + 1_500;
    await vi.waitFor(() => {
      expect(Date.now()).toBeGreaterThanOrEqual(readyAt);
    });
  });

  it('expect.poll waits past its library default of one second', async () => {
    const readyAt = Date.now() + 1_500;
    await expect.poll(() => Date.now() >= readyAt).toBe(true);
  });

  it('a limit the test gives still holds', async () => {
    await expect(vi.waitFor(() => expect(false).toBe(true), { timeout: 100 })).rejects.toThrow();
  });
});
