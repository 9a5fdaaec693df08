// The panel's hold on its drawing's draft file for the life of one drawing id: written while the
// draft is dirty, at once when the window loses focus or is hidden, deleted when the draft goes back
// to the saved state, and on unmount unless another panel of the page shows the drawing again.

import { useEffect, useMemo, useRef } from 'react';
import { serializeDrawingDraft, drawingFingerprint } from '../../domain/drawings';
import { DrawingDraftSession, drawingDraftWriteQueue, type DraftFileStore, type DrawingPanelMode } from '../../domain/drawing-panel';
import type { EditorDraftHandle } from './useEditorDraft';

/** How many panels of this page show each drawing. */
const mountedPanels = new Map<string, number>();

function countMount(id: string, delta: 1 | -1): void {
  const next = (mountedPanels.get(id) ?? 0) + delta;
  if (next <= 0) mountedPanels.delete(id);
  else mountedPanels.set(id, next);
}

export interface DraftFileSessionInput {
  readonly drawingId: string;
  readonly files: () => Promise<DraftFileStore | null>;
  readonly editor: EditorDraftHandle;
  readonly dirty: () => boolean;
  readonly mode: () => DrawingPanelMode;
  readonly canUndo: () => boolean;
}

export function useDraftFileSession(input: DraftFileSessionInput): DrawingDraftSession {
  const latest = useRef(input);
  latest.current = input;
  const { drawingId, files } = input;

  const session = useMemo(
    () =>
      new DrawingDraftSession({
        drawingId,
        files,
        queue: drawingDraftWriteQueue,
        snapshot: () => {
          const { editor, dirty, mode, canUndo } = latest.current;
          return {
            dirty: dirty(),
            mode: mode(),
            undoLost: canUndo(),
            serialize: () => {
              const draft = editor.currentDraft();
              const baseline = editor.currentBaseline();
              if (draft === null || baseline === null) return null;
              return serializeDrawingDraft(draft, Date.now(), drawingFingerprint(baseline.row, baseline.annotations));
            },
          };
        },
      }),
    [drawingId, files],
  );

  useEffect(() => {
    countMount(drawingId, 1);
    const writeNow = () => {
      if (latest.current.dirty()) void session.write();
    };
    const onVisibility = () => writeNow();
    window.addEventListener('blur', writeNow);
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      window.removeEventListener('blur', writeNow);
      document.removeEventListener('visibilitychange', onVisibility);
      countMount(drawingId, -1);
      void session.dispose(() => mountedPanels.has(drawingId));
    };
  }, [drawingId, session]);

  return session;
}
