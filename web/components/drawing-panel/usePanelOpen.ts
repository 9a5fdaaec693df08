// The open step of a drawing panel: it runs on mount, for every new drawing id and on Retry.

import { useCallback, useEffect, useRef, useState } from 'react';
import type { DraftOnDisk } from '../../domain/drawings';
import { drawingDraftWriteQueue, runOpenStep } from '../../domain/drawing-panel';
import type { DrawingsStore } from '../../stores/drawings-store';

interface OnDiskDraft {
  readonly id: string;
  readonly answer: DraftOnDisk | null;
}

export interface PanelOpen {
  readonly loaded: boolean;
  readonly loadFailed: boolean;
  /** The id whose row the open step has read; the draft waits for it. */
  readonly freshFor: string | null;
  /** The draft file read at open, kept until the draft has been built. */
  readonly onDisk: React.MutableRefObject<OnDiskDraft | null>;
  readonly retry: () => void;
}

export function usePanelOpen(drawingId: string, store: DrawingsStore): PanelOpen {
  const [loaded, setLoaded] = useState(false);
  const [loadFailed, setLoadFailed] = useState(false);
  const [freshFor, setFreshFor] = useState<string | null>(null);
  const [retries, setRetries] = useState(0);
  const onDisk = useRef<OnDiskDraft | null>(null);

  useEffect(() => {
    let current = true;
    setLoaded(false);
    setLoadFailed(false);
    runOpenStep(
      { loadDrawing: store.loadDrawing, readDrawingDraftForOpen: store.readDrawingDraftForOpen, queue: drawingDraftWriteQueue },
      drawingId,
    ).then(
      (answer) => {
        if (!current) return;
        onDisk.current = { id: drawingId, answer };
        setFreshFor(drawingId);
        setLoaded(true);
      },
      (error: unknown) => {
        if (!current) return;
        console.error('[drawing-panel] failed to read the drawing', error);
        setLoadFailed(true);
        setLoaded(true);
      },
    );
    return () => {
      current = false;
    };
  }, [drawingId, store, retries]);

  const retry = useCallback(() => setRetries((n) => n + 1), []);
  return { loaded, loadFailed, freshFor, onDisk, retry };
}
