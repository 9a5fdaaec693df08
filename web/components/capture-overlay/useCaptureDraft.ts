// The capture draft with a synchronous read: save and copy take the draft as the last change left
// it, even before React has rendered that change.

import { useCallback, useRef, useState } from 'react';
import type { DrawingDraft } from '../../domain/drawings';

export interface CaptureDraftHandle {
  readonly draft: DrawingDraft | null;
  /** The latest draft, changes not yet rendered included. */
  readonly current: () => DrawingDraft | null;
  readonly update: (change: (draft: DrawingDraft) => DrawingDraft) => void;
  readonly set: (draft: DrawingDraft | null) => void;
}

export function useCaptureDraft(): CaptureDraftHandle {
  const ref = useRef<DrawingDraft | null>(null);
  const [draft, setDraft] = useState<DrawingDraft | null>(null);

  const set = useCallback((next: DrawingDraft | null) => {
    ref.current = next;
    setDraft(next);
  }, []);

  const update = useCallback(
    (change: (draft: DrawingDraft) => DrawingDraft) => {
      if (ref.current === null) return;
      set(change(ref.current));
    },
    [set],
  );

  const current = useCallback(() => ref.current, []);
  return { draft, current, update, set };
}
