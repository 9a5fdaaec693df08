import { useEffect, useState } from 'react';
import { onEntitiesChanged } from '../../domain/db';
import { readDrawing } from '../../domain/drawings/repository';
import { usePlatformAdapter } from '../../platform/adapter';

/** The drawing's stored title (null until read, or when it has none); re-read when entities change. */
export function useDrawingTitle(id: string): string | null {
  const adapter = usePlatformAdapter();
  const [title, setTitle] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    const read = () => {
      readDrawing(adapter, id)
        .then((drawing) => {
          if (live) setTitle(drawing?.title || null);
        })
        .catch((err: unknown) => console.error('[drawings] failed to read the drawing title', err));
    };
    read();
    const stop = onEntitiesChanged(adapter, read);
    return () => {
      live = false;
      stop();
    };
  }, [adapter, id]);
  return title;
}
