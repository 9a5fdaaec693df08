// The frame of a capture window made ahead of its frame: the page listens for it, says so to the
// main page, and takes the first frame that comes with its token. A page whose frame never comes
// (the main page went away meanwhile) closes its window, leaving the place to the next capture.

import { useEffect, useState } from 'react';
import {
  CAPTURE_FRAME_EVENT,
  CAPTURE_PAGE_READY_EVENT,
  CAPTURE_PAGE_START_LIMIT_MS,
  framePathFor,
} from '../../feature/capture-start/captureWindow';
import { createPlatformAdapter } from '../../platform/adapter';
import { hostWindow } from '../../platform/host';

/** How long the page waits for its frame past the main page's own limit for its start. */
const ORPHAN_LIMIT_MS = CAPTURE_PAGE_START_LIMIT_MS * 2;

export function useAwaitedFrame(token: string): string | null {
  const [src, setSrc] = useState<string | null>(null);

  useEffect(() => {
    if (src !== null) return undefined;
    const adapter = createPlatformAdapter();
    const stop = adapter.onEvent(CAPTURE_FRAME_EVENT, (payload) => {
      const path = framePathFor(payload, token);
      if (path !== null) setSrc((current) => current ?? path);
    });
    adapter
      .emitEvent(CAPTURE_PAGE_READY_EVENT, { token })
      .catch((err: unknown) => console.error('[capture] failed to ask for the frame', err));
    const orphan = setTimeout(() => {
      console.error('[capture] no frame came; the overlay window closes');
      hostWindow.close().catch((err: unknown) => console.error('[capture] failed to close the overlay window', err));
    }, ORPHAN_LIMIT_MS);
    return () => {
      stop();
      clearTimeout(orphan);
    };
  }, [token, src]);

  return src;
}
