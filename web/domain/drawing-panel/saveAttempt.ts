// One save of a drawing panel: the draft and its saved state as they are when the attempt starts,
// written by the editor save of the drafts module. A drawing that went to the Trash or is gone is
// skipped without a failure; any other error is a failure the panel reports.

import type { Annotation } from '../drawings/annotations';
import type { BackdropProbe } from '../drawings/paths';
import { DrawingNotWritableError, hasDraftChanges, type DrawingDraft, type SaveDraftInput, type SavedDraft } from '../drawings/drafts';
import type { Drawing } from '../drawings/records';
import type { SaveAttemptResult } from './saveRunner';

interface SaveAttemptState {
  readonly draft: DrawingDraft;
  readonly baselineRow: Drawing;
  readonly baselineAnnotations: readonly Annotation[];
  readonly backdropFilePresent: boolean;
}

export interface SaveAttemptDeps {
  /** The panel's draft and saved state now, or null before the draft has been built. */
  take(): SaveAttemptState | null;
  probeBackdrop(): Promise<BackdropProbe>;
  setBackdropFilePresent(present: boolean): void;
  saveDraft(input: SaveDraftInput): Promise<SavedDraft>;
  /** The commit point becomes the saved state (the draft that was saved is given along). */
  onSaved(saved: SavedDraft, draft: DrawingDraft): void;
  /** Shows and logs a failed save. */
  reportFailure(error: unknown): void;
  /** The message of a save refused because the backdrop file could not be probed. */
  readonly backdropUnknownMessage: string;
  tail(): Promise<void>;
}

export async function runSaveAttempt(deps: SaveAttemptDeps): Promise<SaveAttemptResult> {
  const state = deps.take();
  if (state === null) return { answer: { kind: 'saved' } };
  const { draft, baselineRow, baselineAnnotations } = state;
  let backdropFilePresent = state.backdropFilePresent;
  if (!hasDraftChanges(draft, baselineAnnotations, baselineRow, { backdropFilePresent })) return { answer: { kind: 'saved' } };
  try {
    if (!baselineRow.hasBackdrop && draft.hasBackdrop) {
      const probe = await deps.probeBackdrop();
      if (probe === 'unknown') throw new Error(deps.backdropUnknownMessage);
      if (probe === 'absent') {
        backdropFilePresent = false;
        deps.setBackdropFilePresent(false);
      } else {
        backdropFilePresent = true;
      }
    }
    const saved = await deps.saveDraft({ draft, baseline: baselineAnnotations, baseRow: baselineRow, backdropFilePresent });
    deps.onSaved(saved, draft);
  } catch (error) {
    if (error instanceof DrawingNotWritableError) return { answer: { kind: 'skipped', reason: error.reason } };
    deps.reportFailure(error);
    return { answer: { kind: 'failed' } };
  }
  return { answer: { kind: 'saved' }, tail: deps.tail };
}
