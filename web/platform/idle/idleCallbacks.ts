// Idle callbacks for engines that have none (WebKitGTK): a callback runs just after a painted
// frame, in a short slice of the time left before the next one, so background work (the editor's
// parse of a long note) comes in pieces that a key press or a frame never waits long behind.

/** The deadline an idle callback gets: the milliseconds left in its slice. */
export interface IdleSliceDeadline {
  readonly didTimeout: boolean;
  timeRemaining(): number;
}

type IdleSliceCallback = (deadline: IdleSliceDeadline) => void;

/** What the slices are timed by; the page's own by default, a test's clock in tests. */
export interface IdleClock {
  now(): number;
  /** Calls `run` once after the next frame has been painted; answers a function that cancels it. */
  afterFrame(run: () => void): () => void;
  /** Calls `run` after `ms`; answers a function that cancels it. */
  after(ms: number, run: () => void): () => void;
}

/** The length of one slice: what is left of a 60 Hz frame once the page has painted it. */
const IDLE_SLICE_MS = 8;

export interface IdleCallbacks {
  request(callback: IdleSliceCallback, options?: { timeout?: number }): number;
  cancel(handle: number): void;
  /** Whether the slice running now is used up (true outside a slice): work that goes on in steps
   * while this answers false stays within the slice whatever deadline it gave itself. */
  sliceSpent(): boolean;
}

interface Pending {
  readonly callback: IdleSliceCallback;
  cancelTimeout: (() => void) | null;
}

export function createIdleCallbacks(clock: IdleClock, sliceMs = IDLE_SLICE_MS): IdleCallbacks {
  // In the order they were asked for.
  const pending = new Map<number, Pending>();
  let nextHandle = 1;
  let cancelFrame: (() => void) | null = null;
  // The end of the slice running now; -Infinity between slices.
  let sliceEnd = -Infinity;

  const take = (handle: number): Pending | undefined => {
    const entry = pending.get(handle);
    if (entry === undefined) return undefined;
    pending.delete(handle);
    entry.cancelTimeout?.();
    entry.cancelTimeout = null;
    return entry;
  };

  const schedule = () => {
    if (cancelFrame === null && pending.size > 0) cancelFrame = clock.afterFrame(runSlice);
  };

  // Runs the callbacks that were waiting when the slice began, in order, while the slice lasts;
  // the rest, and what a callback asks for meanwhile, wait for the next frame.
  function runSlice() {
    cancelFrame = null;
    const end = clock.now() + sliceMs;
    sliceEnd = end;
    try {
      for (const handle of [...pending.keys()]) {
        if (clock.now() >= end) break;
        take(handle)?.callback({ didTimeout: false, timeRemaining: () => Math.max(0, end - clock.now()) });
      }
    } finally {
      sliceEnd = -Infinity;
      schedule();
    }
  }

  return {
    request(callback, options = {}) {
      const handle = nextHandle;
      nextHandle += 1;
      const entry: Pending = { callback, cancelTimeout: null };
      pending.set(handle, entry);
      const { timeout } = options;
      if (timeout !== undefined && timeout > 0) {
        // A page that paints no frames (a hidden window) still runs the callback once its time
        // is up.
        entry.cancelTimeout = clock.after(timeout, () => {
          const end = clock.now() + sliceMs;
          sliceEnd = end;
          try {
            take(handle)?.callback({ didTimeout: true, timeRemaining: () => Math.max(0, end - clock.now()) });
          } finally {
            sliceEnd = -Infinity;
          }
        });
      }
      schedule();
      return handle;
    },
    cancel(handle) {
      take(handle);
      if (pending.size === 0 && cancelFrame !== null) {
        cancelFrame();
        cancelFrame = null;
      }
    },
    sliceSpent: () => clock.now() >= sliceEnd,
  };
}

/** The page's clock: frames by `requestAnimationFrame`, and a message posted from the frame's
 * callback, which runs once the frame is painted. */
function pageIdleClock(): IdleClock {
  const channel = new MessageChannel();
  let pending: (() => void) | null = null;
  channel.port1.onmessage = () => {
    const run = pending;
    pending = null;
    run?.();
  };
  return {
    now: () => performance.now(),
    afterFrame(run) {
      let live = true;
      const frame = requestAnimationFrame(() => {
        if (!live) return;
        pending = run;
        channel.port2.postMessage(null);
      });
      return () => {
        live = false;
        cancelAnimationFrame(frame);
        if (pending === run) pending = null;
      };
    },
    after(ms, run) {
      const timer = setTimeout(run, ms);
      return () => clearTimeout(timer);
    },
  };
}

type IdleTarget = Pick<Window, 'requestIdleCallback' | 'cancelIdleCallback'>;

/** The part of `navigator` that tells background work in steps when to give way (engines without
 * it leave the work to its own deadline). */
interface SchedulingTarget {
  scheduling?: { isInputPending?: () => boolean };
}

/**
 * Gives `target` idle callbacks over `clock` when its engine has none of its own. Such an engine
 * has no `navigator.scheduling.isInputPending` either; the editor's background parse asks it
 * between its steps, and without it gives itself at least 25 ms whatever an idle deadline says,
 * so here it answers true once the idle slice is used up: the parse yields to the next frame.
 */
export function installIdleCallbacks(target: Partial<IdleTarget> & { navigator?: object }, clock: () => IdleClock = pageIdleClock): void {
  if (typeof target.requestIdleCallback === 'function') return;
  const callbacks = createIdleCallbacks(clock());
  target.requestIdleCallback = (callback, options) => callbacks.request(callback, options);
  target.cancelIdleCallback = (handle) => callbacks.cancel(handle);
  const navigator = target.navigator as SchedulingTarget | undefined;
  if (navigator !== undefined && typeof navigator.scheduling?.isInputPending !== 'function') {
    Object.defineProperty(navigator, 'scheduling', {
      configurable: true,
      value: { ...navigator.scheduling, isInputPending: () => callbacks.sliceSpent() },
    });
  }
}
