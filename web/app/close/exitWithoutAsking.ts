// What a page does when the desktop ends the program without asking anyone (a logout, a shutdown:
// the host got SIGTERM, SIGINT or SIGHUP): an exit like the window's close, minus the questions.
// Every pending text is written, the pending task commits are applied, and the texts that are
// still not stored (the disk refused them, or a write did not end in time) are handed to the host,
// which keeps them as files outside the data folder for the next start to tell of. Then the page
// tells the host it is done; the host ends once every page has, or when its bound passes.

import type { TextNotStored } from '../../stores/notes-store';

/** The host's request, with {within_ms}: the time the page has in all. */
export const EXIT_REQUESTED_EVENT = 'app:exit-requested';

/** The part of the host's bound kept for handing the texts over after the writes. */
const HAND_OVER_RESERVE_MS = 1000;
/** The bound assumed when the request names none. */
const DEFAULT_WITHIN_MS = 3000;

export interface ExitCallbacks {
  /** Writes every pending text (the close path's flush). */
  readonly flushTexts: () => Promise<void>;
  /** Pending task commits. */
  readonly applyPendingActions?: () => Promise<void>;
  readonly textsNotStored: () => readonly TextNotStored[];
  /** Hands the texts to the host's rescue copy. */
  readonly rescue: (texts: readonly TextNotStored[]) => Promise<unknown>;
  /** Tells the host this page is done. */
  readonly ready: () => Promise<void>;
}

/** The time the page has, read from the request's payload. */
export function withinMsOf(payload: unknown): number {
  const within = (payload as { within_ms?: unknown } | null)?.within_ms;
  return typeof within === 'number' && Number.isFinite(within) && within >= 0 ? within : DEFAULT_WITHIN_MS;
}

/** Settles when `work` does or after `ms`, whichever comes first; answers whether it ended in time. */
function within(work: Promise<void>, ms: number): Promise<boolean> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<boolean>((resolve) => {
    timer = setTimeout(() => resolve(false), ms);
  });
  return Promise.race([work.then(() => true), late]).finally(() => clearTimeout(timer));
}

async function settle(callbacks: ExitCallbacks): Promise<void> {
  try {
    await callbacks.flushTexts();
  } catch (err) {
    console.warn('exitWithoutAsking: writing the pending texts failed; what is not stored is handed over', err);
  }
  if (callbacks.applyPendingActions) {
    try {
      await callbacks.applyPendingActions();
    } catch (err) {
      console.error('exitWithoutAsking: applying the pending actions failed', err);
    }
  }
}

/**
 * The handler of the host's request. One exit runs at a time: a request while one runs is
 * dropped (the host ends at once on a second signal anyway).
 */
export function exitWithoutAskingHandler(callbacks: ExitCallbacks): (withinMs: number) => Promise<void> {
  let running = false;
  return async (withinMs) => {
    if (running) return;
    running = true;
    try {
      const inTime = await within(settle(callbacks), Math.max(0, withinMs - HAND_OVER_RESERVE_MS));
      if (!inTime) console.warn('exitWithoutAsking: the writes did not end in time; what is not stored is handed over');
      const texts = callbacks.textsNotStored();
      if (texts.length > 0) {
        try {
          await callbacks.rescue(texts);
        } catch (err) {
          console.error('exitWithoutAsking: keeping the texts not stored failed', err);
        }
      }
    } finally {
      running = false;
      try {
        await callbacks.ready();
      } catch (err) {
        console.error('exitWithoutAsking: telling the host failed', err);
      }
    }
  };
}
