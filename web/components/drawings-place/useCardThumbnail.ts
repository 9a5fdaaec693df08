import { useEffect, useRef, useState } from 'react';
import { cardThumbnail, type RenderMode } from '../../domain/drawings';
import { usePlatformAdapter } from '../../platform/adapter';
import type { StartGate } from './scrollSettle';

export type CardThumbnail =
  | { readonly state: 'none' }
  | { readonly state: 'loading' }
  | { readonly state: 'ready'; readonly url: string }
  | { readonly state: 'missing' };

const NONE: CardThumbnail = { state: 'none' };
const LOADING: CardThumbnail = { state: 'loading' };
const MISSING: CardThumbnail = { state: 'missing' };

export interface ThumbnailSubject {
  readonly id: string;
  readonly hasBackdrop: boolean;
}

/**
 * The picture a card shows for a drawing's thumbnail version: read from the cache, rendered on the
 * shared queue when absent. A new version keeps the picture shown until its own is ready; a change
 * or unmounting withdraws the queued render and revokes the object URL. With a gate, the read
 * starts only once the gate lets it (the list stopped scrolling); a card gone before that costs
 * nothing but its mounting.
 */
export function useCardThumbnail(
  drawing: ThumbnailSubject | null,
  version: number | null,
  scheme: RenderMode,
  gate?: StartGate,
): CardThumbnail {
  const adapter = usePlatformAdapter();
  const [thumb, setThumb] = useState<CardThumbnail>(NONE);
  const shownFor = useRef<string | null>(null);
  const id = drawing?.id ?? null;
  const hasBackdrop = drawing?.hasBackdrop ?? false;

  useEffect(() => {
    if (id === null || version === null) {
      setThumb(NONE);
      shownFor.current = null;
      return;
    }
    const abort = new AbortController();
    const start = () => {
      setThumb((current) => (shownFor.current === id && current.state !== 'none' && current.state !== 'missing' ? current : LOADING));
      cardThumbnail(adapter, { id, hasBackdrop }, version, scheme, { signal: abort.signal })
        .then((bytes) => {
          if (abort.signal.aborted) return;
          shownFor.current = id;
          if (bytes === null) {
            setThumb(MISSING);
            return;
          }
          const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'image/jpeg' }));
          setThumb({ state: 'ready', url });
        })
        .catch((err: unknown) => {
          if (abort.signal.aborted) return;
          console.error(`[thumbnails] failed to show the thumbnail of ${id}`, err);
          setThumb((current) => (current.state === 'ready' ? current : MISSING));
        });
    };
    const withdraw = gate?.whenSettled(start);
    if (gate === undefined) start();
    return () => {
      withdraw?.();
      abort.abort();
    };
  }, [adapter, id, hasBackdrop, version, scheme, gate]);

  // Object URLs are freed when replaced and on unmounting.
  useEffect(() => {
    if (thumb.state !== 'ready') return;
    const { url } = thumb;
    return () => URL.revokeObjectURL(url);
  }, [thumb]);

  return thumb;
}
