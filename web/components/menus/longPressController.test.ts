import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { longPressController, type LongPressOptions, type LongPressPointerEvent } from './longPressController';

function pointer(over: Partial<LongPressPointerEvent> = {}): LongPressPointerEvent {
  return { pointerId: 1, pointerType: 'touch', button: 0, clientX: 100, clientY: 100, target: null, ...over };
}

function setup(options: LongPressOptions = {}) {
  const calls: string[] = [];
  const controller = longPressController(() => ({
    onStart: () => calls.push('start'),
    onCancel: () => calls.push('cancel'),
    onLongPress: () => calls.push('fired'),
    ...options,
  }));
  return { controller, calls };
}

describe('longPressController', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('fires after 250 ms of a still touch and does not cancel on the release that follows', () => {
    const { controller, calls } = setup();
    controller.onPointerDown(pointer());
    vi.advanceTimersByTime(249);
    expect(calls).toEqual(['start']);
    vi.advanceTimersByTime(1);
    expect(calls).toEqual(['start', 'fired']);
    controller.onPointerUp(pointer());
    expect(calls).toEqual(['start', 'fired']);
  });

  it.each([
    ['pointer up', 'onPointerUp'],
    ['pointer leave', 'onPointerLeave'],
    ['pointer cancel', 'onPointerCancel'],
  ] as const)('a %s before the delay cancels the press', (_name, handler) => {
    const { controller, calls } = setup();
    controller.onPointerDown(pointer());
    vi.advanceTimersByTime(100);
    controller[handler](pointer());
    vi.advanceTimersByTime(1000);
    expect(calls).toEqual(['start', 'cancel']);
  });

  it('a move of 10 px keeps the press, a move of 11 px cancels it', () => {
    const kept = setup();
    kept.controller.onPointerDown(pointer());
    kept.controller.onPointerMove(pointer({ clientX: 106, clientY: 108 }));
    vi.advanceTimersByTime(250);
    expect(kept.calls).toEqual(['start', 'fired']);

    const moved = setup();
    moved.controller.onPointerDown(pointer());
    moved.controller.onPointerMove(pointer({ clientX: 111 }));
    vi.advanceTimersByTime(250);
    expect(moved.calls).toEqual(['start', 'cancel']);
  });

  it('ignores mouse and pen presses by default, and any press when disabled or not the main button', () => {
    for (const [options, event] of [
      [{}, pointer({ pointerType: 'mouse' })],
      [{}, pointer({ pointerType: 'pen' })],
      [{}, pointer({ pointerType: '' })],
      [{}, pointer({ button: 2 })],
      [{ enabled: false }, pointer()],
    ] as const) {
      const { controller, calls } = setup(options);
      controller.onPointerDown(event);
      vi.advanceTimersByTime(5000);
      expect(calls).toEqual([]);
    }
    const mouse = setup({ touchOnly: false });
    mouse.controller.onPointerDown(pointer({ pointerType: 'mouse' }));
    vi.advanceTimersByTime(250);
    expect(mouse.calls).toEqual(['start', 'fired']);
  });

  it('follows one pointer: a second finger neither restarts nor cancels the press', () => {
    const { controller, calls } = setup({ delayMs: 400 });
    controller.onPointerDown(pointer());
    vi.advanceTimersByTime(200);
    controller.onPointerDown(pointer({ pointerId: 2 }));
    controller.onPointerUp(pointer({ pointerId: 2 }));
    controller.onPointerMove(pointer({ pointerId: 2, clientX: 400 }));
    vi.advanceTimersByTime(200);
    expect(calls).toEqual(['start', 'fired']);
  });

  it('dispose drops a pending press without callbacks', () => {
    const { controller, calls } = setup();
    controller.onPointerDown(pointer());
    controller.dispose();
    vi.advanceTimersByTime(1000);
    controller.onPointerUp(pointer());
    expect(calls).toEqual(['start']);
  });
});
