// Work that can wait gives way to typing in a note: a long list put in, and the later pages of the
// whole reads a start brings (every entry of a place, every title), each of which keeps the page
// busy for tens of milliseconds after its answer at 100,000 notes. Each piece waits for a pause in
// the typing, for a while at most, so that a user who types for long still gets them.

import type { StoreCore } from './core';

/** How long the typing in a note must have paused before such work goes on. */
export const TYPING_PAUSE_MS = 600;
/** The longest one piece of work waits for a pause in the typing. */
const TYPING_WAIT_MS = 10_000;

/**
 * Settles once the typing in a note has paused (at once when nobody types), or `TYPING_WAIT_MS`
 * from now at the latest. A long read awaits it before each page after the first, each page on its
 * own (a read begun at a start is often far from done when the typing begins: a time limit for the
 * whole read would let its last pages come on the keys).
 */
export function typingPaused(core: Pick<StoreCore, 'typedAt'>): Promise<void> {
  const until = performance.now() + TYPING_WAIT_MS;
  return new Promise((resolve) => {
    const check = () => {
      const now = performance.now();
      const quietFor = now - core.typedAt;
      if (quietFor >= TYPING_PAUSE_MS || now >= until) resolve();
      else setTimeout(check, Math.min(TYPING_PAUSE_MS - quietFor, until - now));
    };
    check();
  });
}
