// The one-shot guard of a capture commit: a second save press while a commit runs, or after it
// has succeeded, does nothing. A failed commit may be tried again.

import type { Drawing } from '../records';
import type { CommitOutcome } from './types';

type CommitPhase = 'idle' | 'committing' | 'committed';

export interface CommitGuard {
  phase: CommitPhase;
}

export function newCommitGuard(): CommitGuard {
  return { phase: 'idle' };
}

export interface CommitSteps {
  readonly commit: () => Promise<Drawing>;
  /** The work after the drawing exists (clean-up, clipboard, export, events, close). */
  readonly afterCommit: (row: Drawing) => Promise<void>;
}

export async function runCommit(guard: CommitGuard, steps: CommitSteps): Promise<CommitOutcome> {
  if (guard.phase !== 'idle') return { kind: 'skipped' };
  guard.phase = 'committing';
  let row: Drawing;
  try {
    row = await steps.commit();
  } catch (error) {
    guard.phase = 'idle';
    return { kind: 'commit-failed', error };
  }
  guard.phase = 'committed';
  try {
    await steps.afterCommit(row);
  } catch (error) {
    return { kind: 'post-commit-failed', row, error };
  }
  return { kind: 'committed', row };
}
