// The panel's editor draft and the saved state it is compared with, with synchronous reads: the
// save, the draft file and the registry take them as the last change left them, even before React
// has rendered that change.

import { useCallback, useMemo, useRef, useState } from 'react';
import type { Annotation, Drawing, DrawingDraft } from '../../domain/drawings';

interface Baseline {
  readonly row: Drawing;
  readonly annotations: readonly Annotation[];
}

/** Stable for the life of the panel: effects may depend on it without running on every edit. */
export interface EditorDraftHandle {
  readonly currentDraft: () => DrawingDraft | null;
  readonly currentBaseline: () => Baseline | null;
  readonly update: (change: (draft: DrawingDraft) => DrawingDraft) => void;
  readonly set: (draft: DrawingDraft | null, baseline: Baseline | null) => void;
  readonly setBaseline: (baseline: Baseline) => void;
}

export interface EditorDraftState {
  readonly editor: EditorDraftHandle;
  readonly draft: DrawingDraft | null;
  readonly baseline: Baseline | null;
}

export function useEditorDraft(): EditorDraftState {
  const draftRef = useRef<DrawingDraft | null>(null);
  const baselineRef = useRef<Baseline | null>(null);
  const [draft, setDraftState] = useState<DrawingDraft | null>(null);
  const [baseline, setBaselineState] = useState<Baseline | null>(null);

  const set = useCallback((nextDraft: DrawingDraft | null, nextBaseline: Baseline | null) => {
    draftRef.current = nextDraft;
    baselineRef.current = nextBaseline;
    setDraftState(nextDraft);
    setBaselineState(nextBaseline);
  }, []);
  const update = useCallback((change: (draft: DrawingDraft) => DrawingDraft) => {
    if (draftRef.current === null) return;
    const next = change(draftRef.current);
    draftRef.current = next;
    setDraftState(next);
  }, []);
  const setBaseline = useCallback((next: Baseline) => {
    baselineRef.current = next;
    setBaselineState(next);
  }, []);
  const currentDraft = useCallback(() => draftRef.current, []);
  const currentBaseline = useCallback(() => baselineRef.current, []);

  const editor = useMemo(
    () => ({ currentDraft, currentBaseline, update, set, setBaseline }),
    [currentDraft, currentBaseline, update, set, setBaseline],
  );
  return { editor, draft, baseline };
}
