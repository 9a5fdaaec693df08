import { useCallback, useRef, useState } from 'react';
import { usePlatformAdapter } from '../../platform/adapter';
import { readEditorWidthPx, writeEditorWidthPx } from '../../platform/settings';
import { widthToStoreAfterDrag } from '../kit/splitterMath';

/**
 * The live copy of `kelpa:editor-width-px`. A splitter drag changes only the live width; at its
 * end a changed width is stored, an unchanged one leaves what was stored before.
 */
export function useStoredZoneWidth() {
  const adapter = usePlatformAdapter();
  const [storedWidth, setStoredWidth] = useState<number | null>(() => readEditorWidthPx(adapter));
  const dragStart = useRef<{ stored: number | null; zoneWidth: number } | null>(null);

  const store = useCallback(
    (width: number | null) => {
      writeEditorWidthPx(adapter, width);
      setStoredWidth(width);
    },
    [adapter],
  );
  const startDrag = useCallback(
    (zoneWidth: number) => {
      dragStart.current = { stored: readEditorWidthPx(adapter), zoneWidth };
    },
    [adapter],
  );
  const drag = useCallback((zoneWidth: number) => setStoredWidth(zoneWidth), []);
  const endDrag = useCallback(
    (zoneWidth: number) => {
      const start = dragStart.current;
      dragStart.current = null;
      if (start === null) return;
      store(widthToStoreAfterDrag(start.zoneWidth, zoneWidth, start.stored));
    },
    [store],
  );
  const reset = useCallback(() => store(null), [store]);
  return { storedWidth, startDrag, drag, endDrag, store, reset };
}
