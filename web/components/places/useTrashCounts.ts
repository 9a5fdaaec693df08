import { useCallback, useEffect, useRef, useState } from 'react';
import { onEntitiesChanged, onTasksChanged } from '../../domain/db/changeEvents';
import type { TrashCounts } from '../../domain/selection';
import { useNotesStoreApi } from '../../stores/notes-store';
import { usePlatformAdapter } from '../../platform/adapter';
import type { TrashSources } from './trashSources';

const UNKNOWN: TrashCounts = { note: null, task: null, drawing: null };

export interface TrashCountsState {
  readonly counts: TrashCounts;
  /** The last fetch failed. */
  readonly failed: boolean;
  readonly retry: () => void;
  /** Fetches all three counts now. */
  readonly fetchNow: () => Promise<{ note: number; task: number; drawing: number }>;
}

/**
 * The trash counts of notes, tasks and drawings, fetched together on entry and again whenever
 * `listed` changes (a new object whenever one of the listed ids' arrays is new: each keeps its
 * array while its ids stay the same), tasks or drawings change in another window, or the user
 * retries. A failure keeps the last known counts.
 */
export function useTrashCounts(sources: TrashSources, listed: object): TrashCountsState {
  const store = useNotesStoreApi();
  const [counts, setCounts] = useState<TrashCounts>(UNKNOWN);
  const [failed, setFailed] = useState(false);
  const [nonce, setNonce] = useState(0);
  const generation = useRef(0);

  const fetchNow = useCallback(async () => {
    const [note, task, drawing] = await Promise.all([store.countTrashedNotes(), sources.task.count(), sources.drawing.count()]);
    return { note, task, drawing };
  }, [store, sources]);

  useEffect(() => {
    generation.current += 1;
    const mine = generation.current;
    fetchNow().then(
      (fresh) => {
        if (mine !== generation.current) return;
        setCounts(fresh);
        setFailed(false);
      },
      (err: unknown) => {
        if (mine !== generation.current) return;
        console.error('[trash place] failed to count the trash', err);
        setFailed(true);
      },
    );
  }, [fetchNow, listed, nonce]);

  const retry = useCallback(() => setNonce((n) => n + 1), []);
  const adapter = usePlatformAdapter();
  useEffect(() => {
    const offTasks = onTasksChanged(adapter, retry);
    const offEntities = onEntitiesChanged(adapter, retry);
    return () => {
      offTasks();
      offEntities();
    };
  }, [adapter, retry]);
  return { counts, failed, retry, fetchNow };
}
