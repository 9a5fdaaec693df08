// Loads the frozen frame: the engine reads the picture file itself (no bytes through the bridge)
// and decodes it. Once it is decoded the overlay's window is shown (it was created hidden). A
// frame that cannot be read or decoded is logged and the overlay leaves.

import { useEffect, useState } from 'react';
import type { CaptureOverlayServices } from './captureServices';
import { leaveCaptureLogged } from './leaveCapture';

export interface FrameImage {
  readonly image: HTMLImageElement;
  readonly url: string;
  readonly width: number;
  readonly height: number;
}

export function useFrameImage(services: CaptureOverlayServices, src: string): FrameImage | null {
  const [frame, setFrame] = useState<FrameImage | null>(null);

  useEffect(() => {
    let torn = false;
    void (async () => {
      const image = new Image();
      let url: string;
      try {
        url = services.adapter.pictureUrl(src);
        image.src = url;
        await image.decode();
      } catch (err) {
        console.error('[capture] failed to read or decode the frame', err);
        if (!torn) leaveCaptureLogged(services, src);
        return;
      }
      if (torn) return;
      setFrame({ image, url, width: image.naturalWidth, height: image.naturalHeight });
      services.showOwnWindow().catch((err: unknown) => console.error('[capture] failed to show the overlay window', err));
    })();
    return () => {
      torn = true;
    };
  }, [services, src]);

  return frame;
}
