// Loads the frozen frame: the file's bytes become a PNG object URL, decoded as an image. Once it
// is decoded the overlay's window is shown (it was created hidden). A frame that cannot be read
// or decoded is logged and the overlay leaves.

import { useEffect, useState } from 'react';
import type { CaptureOverlayServices } from './captureServices';
import { leaveCaptureLogged } from './leaveCapture';

export interface FrameImage {
  readonly image: HTMLImageElement;
  readonly url: string;
  readonly width: number;
  readonly height: number;
}

async function decodeFrame(bytes: Uint8Array): Promise<{ image: HTMLImageElement; url: string }> {
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'image/png' }));
  const image = new Image();
  image.src = url;
  try {
    await image.decode();
  } catch (err) {
    URL.revokeObjectURL(url);
    throw err;
  }
  return { image, url };
}

export function useFrameImage(services: CaptureOverlayServices, src: string): FrameImage | null {
  const [frame, setFrame] = useState<FrameImage | null>(null);

  useEffect(() => {
    let torn = false;
    let loadedUrl: string | null = null;
    void (async () => {
      let bytes: Uint8Array;
      try {
        bytes = await services.adapter.readFile(src);
      } catch (err) {
        console.error('[capture] failed to read frame', err);
        if (!torn) leaveCaptureLogged(services, src);
        return;
      }
      let decoded: { image: HTMLImageElement; url: string };
      try {
        decoded = await decodeFrame(bytes);
      } catch (err) {
        console.error('[capture] frame failed to decode', err);
        if (!torn) leaveCaptureLogged(services, src);
        return;
      }
      if (torn) {
        URL.revokeObjectURL(decoded.url);
        return;
      }
      loadedUrl = decoded.url;
      const { image, url } = decoded;
      setFrame({ image, url, width: image.naturalWidth, height: image.naturalHeight });
      services.showOwnWindow().catch((err: unknown) => console.error('[capture] failed to show the overlay window', err));
    })();
    return () => {
      torn = true;
      if (loadedUrl !== null) URL.revokeObjectURL(loadedUrl);
    };
  }, [services, src]);

  return frame;
}
