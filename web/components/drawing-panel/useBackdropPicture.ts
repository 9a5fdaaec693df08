// The drawing's backdrop for the panel: whether its file is there, the decoded picture as an object
// URL, and the ink the picture calls for (dark ink on a light picture, light on a dark one).

import { useEffect, useState } from 'react';
import { backdropPathOf, inkForRegion, pageCanvasServices, probeBackdropFile, type Drawing, type InkToken } from '../../domain/drawings';
import type { PlatformAdapter } from '../../platform/adapter';

export interface BackdropPicture {
  /** False until a probe answers "present". */
  readonly filePresent: boolean;
  readonly setFilePresent: (present: boolean) => void;
  readonly url: string | null;
  readonly inkToken: InkToken;
}

export function useBackdropPicture(
  adapter: PlatformAdapter,
  drawingId: string,
  row: Drawing | null,
  onInk: (ink: InkToken) => void,
): BackdropPicture {
  const [filePresent, setFilePresent] = useState(false);
  const [url, setUrl] = useState<string | null>(null);
  const [inkToken, setInkToken] = useState<InkToken>('ink-dark');
  const wantsPicture = row !== null && row.id === drawingId && (row.hasBackdrop || filePresent);

  useEffect(() => {
    let current = true;
    setFilePresent(false);
    void backdropPathOf(adapter, { id: drawingId, hasBackdrop: true })
      .then((path) => probeBackdropFile(adapter, path))
      .then((probe) => {
        if (!current) return;
        if (probe === 'present') setFilePresent(true);
        else if (probe === 'absent') setFilePresent(false);
      });
    return () => {
      current = false;
    };
  }, [adapter, drawingId]);

  useEffect(() => {
    if (!wantsPicture) return;
    let current = true;
    let made: string | null = null;
    void (async () => {
      try {
        const path = await backdropPathOf(adapter, { id: drawingId, hasBackdrop: true });
        if (path === null) return;
        const bytes = await adapter.readFile(path);
        if (!current) return;
        const image = await pageCanvasServices.decodeImage(bytes);
        if (!current) return;
        const ink = inkForRegion(pageCanvasServices, image, { x: 0, y: 0, width: image.width, height: image.height });
        made = URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'image/png' }));
        setUrl(made);
        setInkToken(ink);
        onInk(ink);
      } catch (error) {
        console.warn('[drawing-panel] the backdrop picture could not be read — showing the fill', error);
      }
    })();
    return () => {
      current = false;
      if (made !== null) URL.revokeObjectURL(made);
      setUrl(null);
    };
    // onInk is read when the picture arrives; a new callback does not read the picture again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [adapter, drawingId, wantsPicture]);

  return { filePresent, setFilePresent, url, inkToken };
}
