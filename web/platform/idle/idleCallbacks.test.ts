import { describe, expect, it } from 'vitest';
import { createIdleCallbacks, installIdleCallbacks, type IdleClock, type IdleSliceDeadline } from './idleCallbacks';

/** A clock the test moves: frames and timers run only when the test says so. */
function manualClock() {
  let time = 0;
  let frames: (() => void)[] = [];
  let timers: { at: number; run: () => void }[] = [];
  const clock: IdleClock = {
    now: () => time,
    afterFrame(run) {
      frames.push(run);
      return () => {
        frames = frames.filter((other) => other !== run);
      };
    },
    after(ms, run) {
      const timer = { at: time + ms, run };
      timers.push(timer);
      return () => {
        timers = timers.filter((other) => other !== timer);
      };
    },
  };
  return {
    clock,
    spend(ms: number) {
      time += ms;
    },
    paint() {
      const due = frames;
      frames = [];
      due.forEach((run) => run());
    },
    wait(ms: number) {
      time += ms;
      const due = timers.filter((timer) => timer.at <= time);
      timers = timers.filter((timer) => timer.at > time);
      due.forEach((timer) => timer.run());
    },
    framesAsked: () => frames.length,
    timersSet: () => timers.length,
  };
}

describe('idle callbacks', () => {
  it('runs the callbacks after a painted frame, in the order asked, within a slice whose time runs down', () => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    const seen: string[] = [];
    idle.request((deadline) => {
      seen.push(`a ${deadline.timeRemaining()} ${deadline.didTimeout}`);
      t.spend(3);
    });
    idle.request((deadline) => seen.push(`b ${deadline.timeRemaining()}`));
    expect(seen).toEqual([]);
    t.paint();
    expect(seen).toEqual(['a 8 false', 'b 5']);
    expect(t.framesAsked()).toBe(0);
  });

  it('leaves what a spent slice cannot reach, and what is asked for during a slice, to the next frame', () => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    const seen: string[] = [];
    idle.request((deadline) => {
      seen.push('long');
      t.spend(9);
      expect(deadline.timeRemaining()).toBe(0);
      idle.request(() => seen.push('asked meanwhile'));
    });
    idle.request(() => seen.push('second'));
    t.paint();
    expect(seen).toEqual(['long']);
    t.paint();
    expect(seen).toEqual(['long', 'second', 'asked meanwhile']);
  });

  it.each([
    { case: 'before its frame', cancelAt: 'request' },
    { case: 'by a callback of the same slice', cancelAt: 'slice' },
  ])('never runs a callback cancelled $case', ({ cancelAt }) => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    const seen: string[] = [];
    let victim = 0;
    idle.request(() => {
      seen.push('first');
      if (cancelAt === 'slice') idle.cancel(victim);
    });
    victim = idle.request(() => seen.push('cancelled'), { timeout: 100 });
    if (cancelAt === 'request') idle.cancel(victim);
    t.paint();
    t.wait(200);
    t.paint();
    expect(seen).toEqual(['first']);
    expect(t.timersSet()).toBe(0);
  });

  it('asks for no frame once every waiting callback is cancelled', () => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    const handle = idle.request(() => {});
    expect(t.framesAsked()).toBe(1);
    idle.cancel(handle);
    expect(t.framesAsked()).toBe(0);
  });

  it('runs a callback whose timeout passes without a frame, once, saying so', () => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    const deadlines: IdleSliceDeadline[] = [];
    idle.request((deadline) => deadlines.push(deadline), { timeout: 400 });
    t.wait(399);
    expect(deadlines).toEqual([]);
    t.wait(1);
    expect(deadlines.map((deadline) => [deadline.didTimeout, deadline.timeRemaining()])).toEqual([[true, 8]]);
    t.paint();
    expect(deadlines).toHaveLength(1);
  });

  it('drops the timeout of a callback that ran at a frame', () => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    let runs = 0;
    idle.request(() => (runs += 1), { timeout: 400 });
    t.paint();
    expect(t.timersSet()).toBe(0);
    t.wait(500);
    expect(runs).toBe(1);
  });

  it('keeps the callbacks after one that throws for the next frame, and never runs the thrower again', () => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    const seen: string[] = [];
    idle.request(() => {
      seen.push('thrower');
      throw new Error('broken');
    });
    idle.request(() => seen.push('after'));
    expect(() => t.paint()).toThrow('broken');
    t.paint();
    t.paint();
    expect(seen).toEqual(['thrower', 'after']);
  });
});

describe('the slice a callback runs in', () => {
  it.each([
    { case: 'after a painted frame', start: (t: ReturnType<typeof manualClock>) => t.paint(), timeout: undefined },
    { case: 'when its timeout passed without a frame', start: (t: ReturnType<typeof manualClock>) => t.wait(400), timeout: 400 },
  ])('is spent once its time is used, $case, and outside any slice', ({ start, timeout }) => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    expect(idle.sliceSpent()).toBe(true);
    // Work in steps of 1 ms that asks after each whether to give way, as the editor's parse does.
    let steps = 0;
    idle.request(
      () => {
        while (!idle.sliceSpent()) {
          t.spend(1);
          steps += 1;
        }
      },
      timeout === undefined ? {} : { timeout },
    );
    start(t);
    expect(steps).toBe(8);
    expect(idle.sliceSpent()).toBe(true);
  });

  it('is spent outside the slice even when a callback threw', () => {
    const t = manualClock();
    const idle = createIdleCallbacks(t.clock, 8);
    idle.request(() => {
      throw new Error('broken');
    });
    expect(() => t.paint()).toThrow('broken');
    expect(idle.sliceSpent()).toBe(true);
  });
});

describe('installIdleCallbacks', () => {
  it("leaves an engine's own idle callbacks alone", () => {
    const own = () => 1;
    const target: Partial<Pick<Window, 'requestIdleCallback' | 'cancelIdleCallback'>> = { requestIdleCallback: own };
    installIdleCallbacks(target, () => manualClock().clock);
    expect(target.requestIdleCallback).toBe(own);
    expect(target.cancelIdleCallback).toBeUndefined();
  });

  it('gives an engine without them callbacks that run after a frame and can be cancelled', () => {
    const t = manualClock();
    const target: Partial<Pick<Window, 'requestIdleCallback' | 'cancelIdleCallback'>> = {};
    installIdleCallbacks(target, () => t.clock);
    const seen: string[] = [];
    target.requestIdleCallback?.(() => seen.push('kept'));
    const dropped = target.requestIdleCallback?.(() => seen.push('dropped')) ?? 0;
    target.cancelIdleCallback?.(dropped);
    t.paint();
    expect(seen).toEqual(['kept']);
  });

  it("tells work in steps to give way once the idle slice is used up, where the engine can't tell pending input", () => {
    const t = manualClock();
    const navigator: { scheduling?: { isInputPending?: () => boolean } } = {};
    const target: Partial<Pick<Window, 'requestIdleCallback' | 'cancelIdleCallback'>> & { navigator: object } = { navigator };
    installIdleCallbacks(target, () => t.clock);
    const pending = navigator.scheduling?.isInputPending;
    expect(pending?.()).toBe(true);
    const answers: boolean[] = [];
    target.requestIdleCallback?.(() => {
      answers.push(pending?.() ?? true);
      t.spend(8);
      answers.push(pending?.() ?? false);
    });
    t.paint();
    expect(answers).toEqual([false, true]);
  });

  it("leaves an engine's own pending-input answer alone", () => {
    const own = () => false;
    const navigator = { scheduling: { isInputPending: own } };
    installIdleCallbacks({ navigator }, () => manualClock().clock);
    expect(navigator.scheduling.isInputPending).toBe(own);
  });
});
