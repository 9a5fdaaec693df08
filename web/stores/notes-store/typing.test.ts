// Work that gives way to typing: each wait lasts until the keys have paused, or ten seconds at
// most, however long before the typing the work began.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { TYPING_PAUSE_MS, typingPaused } from './typing';

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'performance'] });
});
afterEach(() => {
  vi.useRealTimers();
});

/** A note typed into every 100 ms for `ms`. */
async function typeFor(core: { typedAt: number }, ms: number) {
  for (let spent = 0; spent < ms; spent += 100) {
    core.typedAt = performance.now();
    await vi.advanceTimersByTimeAsync(100);
  }
}

describe('the pages of a long read', () => {
  it('wait for a pause in the typing, also when the read began long before it', async () => {
    const core = { typedAt: Number.NEGATIVE_INFINITY };
    const beforePage = () => typingPaused(core);
    // Nobody types: at once.
    let settled = false;
    void beforePage().then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).toBe(true);

    // Twenty seconds later the typing begins: the next page waits for its pause.
    await vi.advanceTimersByTimeAsync(20_000);
    core.typedAt = performance.now();
    settled = false;
    void beforePage().then(() => (settled = true));
    await typeFor(core, 5000);
    expect(settled).toBe(false);
    // The last key's pause, to the millisecond.
    await vi.advanceTimersByTimeAsync(core.typedAt + TYPING_PAUSE_MS - 1 - performance.now());
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBe(true);
  });

  it('each wait ten seconds at most while the typing goes on', async () => {
    const core = { typedAt: Number.NEGATIVE_INFINITY };
    const beforePage = () => typingPaused(core);
    const settledAt: number[] = [];
    const start = performance.now();
    core.typedAt = start;
    void beforePage().then(() => settledAt.push(performance.now() - start));
    await typeFor(core, 9900);
    expect(settledAt).toEqual([]);
    await typeFor(core, 200);
    expect(settledAt).toEqual([10_000]);
  });
});
