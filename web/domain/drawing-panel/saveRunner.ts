// The saves of one drawing panel run one after another; the work after a save (draft file,
// thumbnails, the automatic export, a fresh load) runs on a second chain, so a tail never overlaps
// the next one. Every running tail is also known page-wide, so the exit can wait for them — but
// never for longer than the drain limit.

import type { DrawingSaveAnswer } from './release';

const SAVE_TAIL_DRAIN_MS = 3000;

export interface SaveAttemptResult {
  readonly answer: DrawingSaveAnswer;
  /** The post-save work, when the attempt wrote something. */
  readonly tail?: () => Promise<void>;
}

const runningTails = new Set<Promise<void>>();

export class DrawingSaveRunner {
  private saves: Promise<unknown> = Promise.resolve();
  private tails: Promise<void> = Promise.resolve();
  private readonly attempt: () => Promise<SaveAttemptResult>;

  constructor(attempt: () => Promise<SaveAttemptResult>) {
    this.attempt = attempt;
  }

  save(): Promise<DrawingSaveAnswer> {
    const run = this.saves.then(
      () => this.runOne(),
      () => this.runOne(),
    );
    this.saves = run;
    return run;
  }

  private async runOne(): Promise<DrawingSaveAnswer> {
    const { answer, tail } = await this.attempt();
    if (tail !== undefined) this.queueTail(tail);
    return answer;
  }

  private queueTail(tail: () => Promise<void>): void {
    const guarded = async (): Promise<void> => {
      try {
        await tail();
      } catch (error) {
        console.error('[drawing-panel] post-save tail failed (the drawing itself is saved)', error);
      }
    };
    const next = this.tails.then(guarded, guarded);
    this.tails = next;
    runningTails.add(next);
    void next.then(() => runningTails.delete(next));
  }

  /** Resolves when the tails queued so far have finished. */
  settled(): Promise<void> {
    return this.tails;
  }
}

/** Waits for every running post-save tail of the page, at most `ms`. */
export function drainDrawingSaveTails(ms: number = SAVE_TAIL_DRAIN_MS): Promise<void> {
  if (runningTails.size === 0) return Promise.resolve();
  return new Promise<void>((resolve) => {
    const timer = setTimeout(() => {
      console.warn(`drawingSaveRunner: drainDrawingSaveTails timed out after ${ms}ms (a stalled tail must not trap the exit)`);
      resolve();
    }, ms);
    void Promise.all([...runningTails]).then(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}
