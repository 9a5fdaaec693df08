// The drawing's backdrop for the panel: whether its file is there, the picture as an object URL
// (a scaled copy of a very large one), the ink the picture calls for (dark ink on a light picture,
// light on a dark one), and whether a file that is there could not be read.

import { useEffect, useState } from 'react';
import {
  backdropPathOf,
  pageCanvasServices,
  probeBackdropFile,
  readPanelBackdrop,
  type Drawing,
  type InkToken,
} from '../../domain/drawings';
import type { PlatformAdapter } from '../../platform/adapter';

export interface BackdropPicture {
  /** False until a probe answers "present". */
  readonly filePresent: boolean;
  readonly setFilePresent: (present: boolean) => void;
  readonly url: string | null;
  readonly inkToken: InkToken;
  /** The file is there but is cut, damaged or not a PNG: the panel says so over the fill. */
  readonly unreadable: boolean;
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
  const [unreadable, setUnreadable] = useState(false);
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
        const { png, ink } = await readPanelBackdrop(pageCanvasServices, bytes);
        if (!current) return;
        made = URL.createObjectURL(new Blob([png as BlobPart], { type: 'image/png' }));
        setUrl(made);
        setInkToken(ink);
        onInk(ink);
      } catch (error) {
        console.warn('[drawing-panel] the backdrop picture could not be read — showing the fill', error);
        if (current) setUnreadable(true);
      }
    })();
    return () => {
      current = false;
      if (made !== null) URL.revokeObjectURL(made);
      setUrl(null);
      setUnreadable(false);
    };
    // onInk is read when the picture arrives; a new callback does not read the picture again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [adapter, drawingId, wantsPicture]);

  return { filePresent, setFilePresent, url, inkToken, unreadable };
}
