import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { readDrawing } from '../../domain/drawings/repository';
import { usePlatformAdapter } from '../../platform/adapter';
import { selectDrawing, useOptionalDrawingsRuntime, type DrawingsStore } from '../../stores/drawings-store';

const NO_SUBSCRIPTION = () => () => {};

/**
 * The drawing's title (null until known, or when it has none). The drawings store holds it and
 * keeps it current; a drawing the store has not read yet is read into it once. A page without the
 * drawings store reads the row once.
 */
export function useDrawingTitle(id: string): string | null {
  const store: DrawingsStore | null = useOptionalDrawingsRuntime()?.drawingsStore ?? null;
  const adapter = usePlatformAdapter();
  const pick = useCallback(() => (store === null ? null : selectDrawing(store.getState(), id)), [store, id]);
  const record = useSyncExternalStore(store?.subscribe ?? NO_SUBSCRIPTION, pick, pick);
  const missing = record === null;
  const [read, setRead] = useState<{ readonly id: string; readonly title: string | null } | null>(null);

  useEffect(() => {
    if (!missing) return;
    if (store !== null) {
      store.loadDrawing(id).catch((err: unknown) => console.error('[drawings] failed to read the drawing title', err));
      return;
    }
    let live = true;
    readDrawing(adapter, id)
      .then((drawing) => {
        if (live) setRead({ id, title: drawing?.title || null });
      })
      .catch((err: unknown) => console.error('[drawings] failed to read the drawing title', err));
    return () => {
      live = false;
    };
  }, [store, adapter, id, missing]);

  if (record !== null) return record.title || null;
  return store === null && read?.id === id ? read.title : null;
}
