// Whether a scrolling list is moving, and work held back until it stands still. Cards that a
// scroll only passes by mount and unmount again within a frame or two; their thumbnail reads and
// renders wait here so that only the cards the list stops on pay for them.

/** How long a list must go without a scroll event to count as standing still (ms). */
const SCROLL_SETTLE_MS = 150;

export interface SettleTimers {
  readonly now: () => number;
  readonly setTimeout: (run: () => void, ms: number) => unknown;
  readonly clearTimeout: (handle: unknown) => void;
}

const PAGE_TIMERS: SettleTimers = {
  now: () => performance.now(),
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/** Holds a start back until it may run; the answer withdraws it while it still waits. */
export interface StartGate {
  whenSettled(start: () => void): () => void;
}

export class ScrollSettle implements StartGate {
  private lastScroll = Number.NEGATIVE_INFINITY;
  private timer: unknown = null;
  private readonly waiting = new Set<() => void>();

  constructor(
    private readonly settleMs: number = SCROLL_SETTLE_MS,
    private readonly timers: SettleTimers = PAGE_TIMERS,
  ) {}

  /** True from a scroll event until the list has been still for the settle time. */
  get moving(): boolean {
    return this.timers.now() - this.lastScroll < this.settleMs;
  }

  /** Called for every scroll event of the list. */
  noteScroll(): void {
    this.lastScroll = this.timers.now();
    if (this.timer === null && this.waiting.size > 0) this.arm(this.settleMs);
  }

  /**
   * Runs `start` at once while the list stands still, else once it has settled. The answer withdraws
   * a start still waiting (a card that scrolled out of view again); it does nothing after the start.
   */
  whenSettled(start: () => void): () => void {
    if (!this.moving) {
      start();
      return () => {};
    }
    this.waiting.add(start);
    if (this.timer === null) this.arm(this.remaining());
    return () => {
      this.waiting.delete(start);
      if (this.waiting.size === 0) this.disarm();
    };
  }

  /** Drops every waiting start (the list goes away). */
  dispose(): void {
    this.waiting.clear();
    this.disarm();
  }

  private remaining(): number {
    return Math.max(0, this.settleMs - (this.timers.now() - this.lastScroll));
  }

  private arm(ms: number): void {
    this.timer = this.timers.setTimeout(() => this.check(), ms);
  }

  private disarm(): void {
    if (this.timer === null) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  // Scroll events only stamp the time; the timer looks again when it fires and waits out the rest.
  private check(): void {
    this.timer = null;
    if (this.moving) {
      this.arm(this.remaining());
      return;
    }
    const starts = [...this.waiting];
    this.waiting.clear();
    for (const start of starts) start();
  }
}
