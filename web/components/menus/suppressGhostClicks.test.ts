// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { suppressGhostClicks } from './suppressGhostClicks';

function fire(kind: string, x: number, y: number): boolean {
  const target = document.getElementById('row') as HTMLElement;
  const event = new MouseEvent(kind, { clientX: x, clientY: y, bubbles: true, cancelable: true });
  return target.dispatchEvent(event);
}

describe('suppressGhostClicks', () => {
  let reached: string[];
  beforeEach(() => {
    vi.useFakeTimers();
    document.body.innerHTML = '<div id="row"></div>';
    reached = [];
    const row = document.getElementById('row') as HTMLElement;
    for (const kind of ['mousedown', 'mouseup', 'click']) row.addEventListener(kind, () => reached.push(kind));
  });
  afterEach(() => {
    // Ends every guard a test left running.
    vi.runAllTimers();
    vi.useRealTimers();
  });

  it('swallows the first event of each kind within the 24 px square, then nothing more', () => {
    suppressGhostClicks(100, 100);
    expect(fire('mousedown', 124, 76)).toBe(false);
    expect(fire('mouseup', 100, 100)).toBe(false);
    expect(fire('click', 90, 110)).toBe(false);
    expect(fire('click', 100, 100)).toBe(true);
    expect(reached).toEqual(['click']);
  });

  it('lets through events outside the square (a square, not a circle)', () => {
    suppressGhostClicks(100, 100);
    expect(fire('click', 125, 100)).toBe(true);
    expect(fire('click', 124, 124)).toBe(false);
    expect(reached).toEqual(['click']);
  });

  it('ends 350 ms after the finger lifts', () => {
    suppressGhostClicks(100, 100);
    window.dispatchEvent(new Event('pointerup'));
    vi.advanceTimersByTime(349);
    expect(fire('mousedown', 100, 100)).toBe(false);
    vi.advanceTimersByTime(350);
    expect(fire('mouseup', 100, 100)).toBe(true);
    expect(reached).toEqual(['mouseup']);
  });

  it('ends after 3000 ms at the latest', () => {
    suppressGhostClicks(100, 100);
    vi.advanceTimersByTime(3000);
    expect(fire('click', 100, 100)).toBe(true);
  });
});
