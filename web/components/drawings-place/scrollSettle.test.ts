// Work held back while a list scrolls: started at once on a still list, after the settle time on a
// moving one, pushed back by every further scroll, and never for a card that left again.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ScrollSettle } from './scrollSettle';

const SETTLE = 100;
let settle: ScrollSettle;

beforeEach(() => {
  vi.useFakeTimers();
  settle = new ScrollSettle(SETTLE, {
    now: () => Date.now(),
    setTimeout: (run, ms) => setTimeout(run, ms),
    clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  });
});
afterEach(() => {
  settle.dispose();
  vi.useRealTimers();
});

describe('ScrollSettle', () => {
  it('starts at once while the list has never scrolled or has been still for the settle time', () => {
    const start = vi.fn();
    settle.whenSettled(start);
    expect(start).toHaveBeenCalledTimes(1);
    settle.noteScroll();
    vi.advanceTimersByTime(SETTLE);
    settle.whenSettled(start);
    expect(start).toHaveBeenCalledTimes(2);
  });

  it('holds a start asked for while scrolling until the scrolling has stopped for the settle time', () => {
    const start = vi.fn();
    settle.noteScroll();
    settle.whenSettled(start);
    expect(settle.moving).toBe(true);
    // Every further scroll pushes the start back.
    for (let i = 0; i < 5; i += 1) {
      vi.advanceTimersByTime(SETTLE / 2);
      settle.noteScroll();
    }
    expect(start).not.toHaveBeenCalled();
    vi.advanceTimersByTime(SETTLE - 1);
    expect(start).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(start).toHaveBeenCalledTimes(1);
    expect(settle.moving).toBe(false);
    vi.advanceTimersByTime(SETTLE * 10);
    expect(start).toHaveBeenCalledTimes(1);
  });

  it('never runs a withdrawn start, and runs the others that waited with it once', () => {
    const gone = vi.fn();
    const stays = vi.fn();
    settle.noteScroll();
    const withdraw = settle.whenSettled(gone);
    settle.whenSettled(stays);
    withdraw();
    vi.advanceTimersByTime(SETTLE);
    expect(gone).not.toHaveBeenCalled();
    expect(stays).toHaveBeenCalledTimes(1);
    // Withdrawing after the start is harmless.
    withdraw();
  });

  it('drops every waiting start when disposed and leaves no timer behind', () => {
    const start = vi.fn();
    settle.noteScroll();
    settle.whenSettled(start);
    settle.dispose();
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(SETTLE * 2);
    expect(start).not.toHaveBeenCalled();
  });

  it('keeps no timer running while nothing waits, however much the list scrolls', () => {
    for (let i = 0; i < 10; i += 1) settle.noteScroll();
    expect(vi.getTimerCount()).toBe(0);
    const withdraw = settle.whenSettled(vi.fn());
    expect(vi.getTimerCount()).toBe(1);
    withdraw();
    expect(vi.getTimerCount()).toBe(0);
  });
});
